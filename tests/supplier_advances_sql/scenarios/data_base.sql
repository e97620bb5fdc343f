-- Movements after the base date. Advance 1801 of 1000,00 (10/02/2024) pays
-- 400 of invoice 81 (entered 01/03) and 600 of invoice 82 (entered
-- 01/09). With base date 30/06 only the 400 counts: pending as of that date
-- although settled today. The receivable RC-5802 (300, issued 01/03)
-- reimburses advance 1802 (1000,00): 100 received 01/04, 200 on 01/08.
SELECT teste.adiantamento(1801, 1000.00, '2024-02-10');
SELECT teste.nota(3801, 81, 400.00, '2024-02-25', '2024-03-01');
SELECT teste.nota(3802, 82, 600.00, '2024-08-25', '2024-09-01');
SELECT teste.parcela(3801, 1, 1801, 400.00);
SELECT teste.parcela(3802, 1, 1801, 600.00);
SELECT teste.adiantamento(1802, 1000.00, '2024-02-11');
SELECT teste.ressarcimento(5802, 1802, 300.00, '2024-03-01');
SELECT teste.recebimento(1, 5802, '2024-04-01', 100.00);
SELECT teste.recebimento(2, 5802, '2024-08-01', 200.00);
