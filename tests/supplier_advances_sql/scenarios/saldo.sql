-- Running balance. Advance 2401 of 1000,00 (issued 01/02, paid 10/02) is
-- paid back by RC-5401 (200, issued 01/03, received 05/03), compensated by an
-- instalment of 300 (invoice 41, entered 01/04) and paid back by RC-5402
-- (100, issued 01/05, received 05/05). Balance after each document:
-- 1000 (open line, 01/02), 800, 500, 400.
SELECT teste.adiantamento(2401, 1000.00, '2024-02-10');
SELECT teste.ressarcimento(5401, 2401, 200.00, '2024-03-01');
SELECT teste.recebimento(1, 5401, '2024-03-05', 200.00);
SELECT teste.nota(3411, 41, 300.00, '2024-03-25', '2024-04-01');
SELECT teste.parcela(3411, 1, 2401, 300.00);
SELECT teste.ressarcimento(5402, 2401, 100.00, '2024-05-01');
SELECT teste.recebimento(2, 5402, '2024-05-05', 100.00);
