-- Ordering and the order blocks. Supplier 9001 is ZULU INSUMOS, 9002 ALFA
-- GRAOS. 2301: 9001, company 902, paid 01/03. 2302: 9001, company 901, paid
-- 01/04. 2303: 9002, company 901, paid 01/02. 2304: 9001, company 901, paid
-- 15/02 with purchase order 2024/9001 (sales order 90001). 2305: 9001,
-- company 901, paid 16/02 with purchase order 2024/9002 (no sales order).
SELECT teste.adiantamento(2301, 100.00, '2024-03-01', p_empresa => 902);
SELECT teste.adiantamento(2302, 200.00, '2024-04-01');
SELECT teste.adiantamento(2303, 300.00, '2024-02-01', p_fornecedor => 9002);
SELECT teste.adiantamento(2304, 400.00, '2024-02-15', p_ano_oc => 2024, p_numero_oc => 9001);
SELECT teste.adiantamento(2305, 500.00, '2024-02-16', p_ano_oc => 2024, p_numero_oc => 9002);
