-- Invoice instalments (COMPENSADOS). Advance 1201 of 1000,00 (10/02/2024)
-- pays 300,00 of invoice 777 (total 1500, entered 05/03) and 200,00 of
-- invoice 778 (total 200, entered 10/04). Compensated total 500 <> 1000, so
-- the advance is still open and has its own line.
-- Advance 1202 of 500,00 is paid off by one 500,00 instalment of invoice
-- 779 (entered 20/04): compensated total = 500 = its records, no open line.
SELECT teste.adiantamento(1201, 1000.00, '2024-02-10');
SELECT teste.nota(3201, 777, 1500.00, '2024-03-01', '2024-03-05');
SELECT teste.nota(3202, 778, 200.00, '2024-04-01', '2024-04-10');
SELECT teste.parcela(3201, 1, 1201, 300.00);
SELECT teste.parcela(3202, 1, 1201, 200.00);
SELECT teste.adiantamento(1202, 500.00, '2024-02-12');
SELECT teste.nota(3203, 779, 500.00, '2024-04-15', '2024-04-20');
SELECT teste.parcela(3203, 1, 1202, 500.00);
