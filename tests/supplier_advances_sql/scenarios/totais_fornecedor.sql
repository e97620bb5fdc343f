-- Per-supplier totals. Supplier 9001: 2701 (1000,00, 300 compensated by an
-- instalment), 2702 (500,00, 200 reimbursed), 2704 (100,00, 50 compensated,
-- write-off type 902: dropped whenever "Pendentes" is on). Supplier 9002:
-- 2703 (800,00, settled by an 800 instalment).
SELECT teste.adiantamento(2701, 1000.00, '2024-02-10');
SELECT teste.nota(3701, 271, 300.00, '2024-02-25', '2024-03-01');
SELECT teste.parcela(3701, 1, 2701, 300.00);
SELECT teste.adiantamento(2702, 500.00, '2024-02-11');
SELECT teste.ressarcimento(5702, 2702, 200.00, '2024-03-01');
SELECT teste.recebimento(1, 5702, '2024-03-02', 200.00);
SELECT teste.adiantamento(2703, 800.00, '2024-02-12', p_fornecedor => 9002);
SELECT teste.nota(3703, 273, 800.00, '2024-02-25', '2024-03-01');
SELECT teste.parcela(3703, 1, 2703, 800.00);
SELECT teste.adiantamento(2704, 100.00, '2024-02-13', p_tipo_baixa => 902);
SELECT teste.nota(3704, 274, 50.00, '2024-02-25', '2024-03-01');
SELECT teste.parcela(3704, 1, 2704, 50.00);
