-- Compensation by occurrence (COMPENSADO COM OCORRENCIA). Advance 1401 of
-- 1000,00 pays 300 of invoice 901 (entered 01/03) and 150 of TIT-1491 on
-- 10/03; the advance-compensation occurrence dated "15/06/2024." settles the
-- rest: 1000 - 150 (compensated with payables) - 300 (instalments) = 550.
-- Its text is cut to 30 characters. An occurrence of another kind is
-- ignored. Compensated 150 > 0 without a reimbursement link: no open line.
SELECT teste.adiantamento(1401, 1000.00, '2024-02-10');
SELECT teste.nota(3401, 901, 300.00, '2024-02-25', '2024-03-01');
SELECT teste.parcela(3401, 1, 1401, 300.00);
SELECT teste.titulo(1491, 150.00, '2024-03-10');
SELECT teste.transacao(7401, '2024-03-10');
SELECT teste.pagamento(1, 1401, 1491, 150.00, 7401);
SELECT teste.ocorrencia(1, 1401, 'ENCONTRO DE CONTAS COM O FORNECEDOR REF. CONTRATO 12', '15/06/2024.');
SELECT teste.ocorrencia(2, 1401, 'OUTRA COISA', '20/06/2024', 902);
-- Advance 1402 of 500,00 (10/02 + 1) is settled by an occurrence dated
-- "20.06.2024" (dots removed: 20062024); nothing else consumed it, so it
-- also keeps its open line (issued 02/02).
SELECT teste.adiantamento(1402, 500.00, '2024-02-11');
SELECT teste.ocorrencia(3, 1402, 'ACERTO COM DATA PONTUADA', '20.06.2024');
