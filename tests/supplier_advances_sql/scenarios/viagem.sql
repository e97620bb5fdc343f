-- Travel advances. 2201's only record paid a trip: never listed. 2202 has a
-- record of 60,00 reimbursed in full (RC-5202, 01/03) and a record of 40,00
-- that paid a trip: the advance is excluded from every row except the
-- reimbursement row of its other record. 2203 is an ordinary open advance.
SELECT teste.adiantamento(2201, 100.00, '2024-02-10');
SELECT teste.viagem(1, 2201);
SELECT teste.adiantamento(2202, 100.00, '2024-02-11', p_registro => false);
SELECT teste.registro(22021, 2202, 60.00);
SELECT teste.registro(22022, 2202, 40.00);
SELECT teste.viagem(2, 22022);
SELECT teste.ressarcimento(5202, 22021, 60.00, '2024-03-01');
SELECT teste.recebimento(1, 5202, '2024-03-02', 60.00);
SELECT teste.adiantamento(2203, 100.00, '2024-02-12');
