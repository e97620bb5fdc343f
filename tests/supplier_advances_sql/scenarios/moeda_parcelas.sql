-- A foreign-currency advance compensated by instalments. 2601: US$ 100,00
-- with closing rate 5,00 (500,00) pays US$ 40 (invoice 61, entered 01/03) and
-- US$ 60 (invoice 62, entered 01/04): 200 + 300 = 500 compensated, settled,
-- in both listings.
SELECT teste.adiantamento(2601, 100.00, '2024-02-10', p_indice => 92, p_cambio => 5.00);
SELECT teste.nota(3611, 61, 40.00, '2024-02-25', '2024-03-01');
SELECT teste.nota(3612, 62, 60.00, '2024-03-25', '2024-04-01');
SELECT teste.parcela(3611, 1, 2601, 40.00);
SELECT teste.parcela(3612, 1, 2601, 60.00);
