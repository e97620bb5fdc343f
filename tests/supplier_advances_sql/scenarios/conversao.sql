-- Currency conversion. The dollar (index 92) is 5,00 from 01/01/2024 and
-- 5,50 from 01/07/2024; the national currency is index 91.
-- 1701: US$ 200,00 with closing rate 5,20 -> 1040,00. Instalment of US$ 50
-- (invoice 71, total US$ 120, entered 01/03) -> 260,00 of a 624,00 invoice.
-- Its record is reimbursed by RC-5704 in dollars without a closing rate,
-- issued 15/07 (index 5,50): US$ 100, US$ 40 received -> (100 - 60) * 5,5 =
-- 220,00 of a 550,00 receivable (the receivable's own rate, not 5,20).
-- 1702: US$ 200,00 with closing rate 0, issued 01/08 -> 200 * 5,50 = 1100,00;
-- instalment US$ 50 (invoice 72, US$ 60, entered 01/09) -> 275,00 of 330,00.
-- 1703: US$ 200,00 whose closing rate is unknown (null), issued 01/02: read
-- as no rate, so at the index (5,00) in every line -> 1000,00; instalment
-- US$ 50 (invoice 73, US$ 60) -> 250,00 of 300,00.
SELECT teste.adiantamento(1701, 200.00, '2024-02-10', p_indice => 92, p_cambio => 5.20);
SELECT teste.nota(3701, 71, 120.00, '2024-02-28', '2024-03-01');
SELECT teste.parcela(3701, 1, 1701, 50.00);
SELECT teste.ressarcimento(5704, 1701, 100.00, '2024-07-15', p_indice => 92, p_cambio => 0);
SELECT teste.recebimento(1, 5704, '2024-08-01', 40.00);
SELECT teste.adiantamento(1702, 200.00, '2024-08-05', p_emissao => '2024-08-01', p_indice => 92, p_cambio => 0);
SELECT teste.nota(3702, 72, 60.00, '2024-08-30', '2024-09-01');
SELECT teste.parcela(3702, 1, 1702, 50.00);
SELECT teste.adiantamento(1703, 200.00, '2024-02-10', p_indice => 92, p_cambio => NULL);
SELECT teste.nota(3703, 73, 60.00, '2024-02-28', '2024-03-01');
SELECT teste.parcela(3703, 1, 1703, 50.00);
