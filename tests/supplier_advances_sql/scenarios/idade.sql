-- Open advances by age at the base date 2024-06-30.
-- Supplier 9001, company 901:
--   2601 100,00 of 30/06 (age 0), 2602 200,00 of 31/05 (age 30, on the limit),
--   2603 300,00 of 30/05 (age 31), 2604 400,00 of 01/04 (age 90, on the limit)
--   less an instalment of 150,00 entered 10/05: 250,00 open,
--   2605 500,00 of 05/07 (after the base date),
--   2606 600,00 of 01/03 wholly compensated on 15/03: not open,
--   2607 700,00 of 01/01 (age 181) compensated only on 10/07, after the base.
-- Supplier 9001, company 902: 2608 800,00 of 02/01 (age 180, on the limit).
-- Supplier 9002, company 901: 2609 900,00 of 01/06 (age 29) less 100,00
--   reimbursed (received 15/06): 800,00 open.
SELECT teste.adiantamento(2601, 100.00, '2024-06-30');
SELECT teste.adiantamento(2602, 200.00, '2024-05-31');
SELECT teste.adiantamento(2603, 300.00, '2024-05-30');
SELECT teste.adiantamento(2604, 400.00, '2024-04-01');
SELECT teste.nota(3604, 64, 150.00, '2024-05-08', '2024-05-10');
SELECT teste.parcela(3604, 1, 2604, 150.00);
SELECT teste.adiantamento(2605, 500.00, '2024-07-05');
SELECT teste.adiantamento(2606, 600.00, '2024-03-01');
SELECT teste.nota(3606, 66, 600.00, '2024-03-14', '2024-03-15');
SELECT teste.parcela(3606, 1, 2606, 600.00);
SELECT teste.adiantamento(2607, 700.00, '2024-01-01');
SELECT teste.nota(3607, 67, 700.00, '2024-07-09', '2024-07-10');
SELECT teste.parcela(3607, 1, 2607, 700.00);
SELECT teste.adiantamento(2608, 800.00, '2024-01-02', p_empresa => 902);
SELECT teste.adiantamento(2609, 900.00, '2024-06-01', p_fornecedor => 9002);
SELECT teste.ressarcimento(5609, 2609, 100.00, '2024-06-10');
SELECT teste.recebimento(9, 5609, '2024-06-15', 100.00);
