-- The single invoice recorded on the advance (COMPENSADOS COM UMA NOTA).
-- Advance 1501 of 1000,00 carries invoice 950 (total 1200, issued 01/03,
-- entered 08/03): compensated = the smaller amount, 1000. Advance 1502 of
-- 1000,00 carries invoice 951 (total 600, issued 02/03, entered 09/03):
-- compensated 600. Advance 1503 carries invoice 952 but also pays an
-- instalment (100 of invoice 953), so the recorded invoice is not used.
-- None of them has records whose compensation matches the records' total,
-- so each also has its open line (issue date 01/02, 02/02, 03/02).
SELECT teste.nota(3501, 950, 1200.00, '2024-03-01', '2024-03-08');
SELECT teste.nota(3502, 951, 600.00, '2024-03-02', '2024-03-09');
SELECT teste.nota(3503, 952, 700.00, '2024-03-03', '2024-03-10');
SELECT teste.nota(3504, 953, 100.00, '2024-03-04', '2024-03-11');
SELECT teste.adiantamento(1501, 1000.00, '2024-02-10', p_nota => 3501);
SELECT teste.adiantamento(1502, 1000.00, '2024-02-11', p_nota => 3502);
SELECT teste.adiantamento(1503, 1000.00, '2024-02-12', p_nota => 3503);
SELECT teste.parcela(3504, 1, 1503, 100.00);
