-- Advances with two records each. 2801 of 1000,00 was paid for purchase
-- orders 2024/9001 (600, sales order 90001) and 2024/9002 (400); an invoice
-- instalment of 300 (NF 981, entered 02/03) compensates it. 2802 of 500,00
-- has two records without a purchase order (300 + 200) and an instalment of
-- 100 (NF 982, entered 04/03). Each movement counts once per advance, and
-- once per purchase-order line of the master rows.
SELECT teste.adiantamento(2801, 1000.00, '2024-02-10', p_registro => false);
SELECT teste.registro(28011, 2801, 600.00, 2024, 9001);
SELECT teste.registro(28012, 2801, 400.00, 2024, 9002);
SELECT teste.nota(3801, 981, 300.00, '2024-03-01', '2024-03-02');
SELECT teste.parcela(3801, 1, 2801, 300.00);
SELECT teste.adiantamento(2802, 500.00, '2024-02-11', p_registro => false);
SELECT teste.registro(28021, 2802, 300.00);
SELECT teste.registro(28022, 2802, 200.00);
SELECT teste.nota(3802, 982, 100.00, '2024-03-03', '2024-03-04');
SELECT teste.parcela(3802, 1, 2802, 100.00);
