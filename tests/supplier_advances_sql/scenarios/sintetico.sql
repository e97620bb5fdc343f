-- Synthetic listing. Supplier 9001: 2501 in company 901 (600,00, open) and
-- 2502 in company 902 (300,00, 100 compensated by an instalment); supplier
-- 9002: 2503 in company 901 (100,00, reimbursed 40 by RC-5503).
-- Total advanced 1000: shares 60 %, 30 % and 10 %.
SELECT teste.adiantamento(2501, 600.00, '2024-02-10');
SELECT teste.adiantamento(2502, 300.00, '2024-02-11', p_empresa => 902);
SELECT teste.nota(3502, 52, 100.00, '2024-02-25', '2024-03-01');
SELECT teste.parcela(3502, 1, 2502, 100.00);
SELECT teste.adiantamento(2503, 100.00, '2024-02-12', p_fornecedor => 9002);
SELECT teste.ressarcimento(5503, 2503, 40.00, '2024-03-01');
SELECT teste.recebimento(1, 5503, '2024-03-02', 40.00);
