-- Three suppliers' advances of 100,00 each: shares of a third that must still
-- add up to 100.
SELECT teste.adiantamento(2511, 100.00, '2024-02-10', p_fornecedor => 9001);
SELECT teste.adiantamento(2512, 100.00, '2024-02-11', p_fornecedor => 9002);
SELECT teste.adiantamento(2513, 100.00, '2024-02-12', p_fornecedor => 9006);
