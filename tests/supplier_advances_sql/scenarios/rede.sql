-- Network of suppliers: 9001 (CGC A, head office A), 9003 (CGC A), 9004
-- (CGC B, head office A), 9005 (neither), 9006 (CGC C, head office C), 9007
-- (head office D only), 9002 (CGC 22, no head office). One open advance of
-- 100,00 each.
SELECT teste.adiantamento(2001, 100.00, '2024-02-10', p_fornecedor => 9001);
SELECT teste.adiantamento(2002, 100.00, '2024-02-11', p_fornecedor => 9003);
SELECT teste.adiantamento(2003, 100.00, '2024-02-12', p_fornecedor => 9004);
SELECT teste.adiantamento(2004, 100.00, '2024-02-13', p_fornecedor => 9005);
SELECT teste.adiantamento(2005, 100.00, '2024-02-14', p_fornecedor => 9006);
SELECT teste.adiantamento(2006, 100.00, '2024-02-15', p_fornecedor => 9007);
SELECT teste.adiantamento(2007, 100.00, '2024-02-16', p_fornecedor => 9002);
