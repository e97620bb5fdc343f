-- Open-advance rule. Advance 1601 of 1000,00: 300 compensated against
-- TIT-1691 on 10/03, and its record is reimbursed by RC-5601 (200, issued
-- 01/04, received in full 15/04). Compensated 300 > 0 with a reimbursement
-- link: the open line stays and carries the 300 (dated at the issue date,
-- 01/02); with the link there are no per-payable rows.
-- Advance 1603 of 800,00: instalments of 100 + 100, 300 compensated against
-- TIT-1693, record reimbursed by RC-5603 (nothing received). The compensated
-- total counts the compensation once per instalment: 200 + 300 * 2 = 800 =
-- the records' total, so there is no open line.
-- Advance 1604 of 700,00 has two records (400 + 300, no instalments, no
-- compensation): total 700 <> 0, open; one line per record.
SELECT teste.adiantamento(1601, 1000.00, '2024-02-10');
SELECT teste.titulo(1691, 300.00, '2024-03-10');
SELECT teste.transacao(7601, '2024-03-10');
SELECT teste.pagamento(1, 1601, 1691, 300.00, 7601);
SELECT teste.ressarcimento(5601, 1601, 200.00, '2024-04-01');
SELECT teste.recebimento(1, 5601, '2024-04-15', 200.00);
SELECT teste.adiantamento(1603, 800.00, '2024-02-13');
SELECT teste.nota(3601, 961, 100.00, '2024-03-01', '2024-03-02');
SELECT teste.nota(3602, 962, 100.00, '2024-03-03', '2024-03-04');
SELECT teste.parcela(3601, 1, 1603, 100.00);
SELECT teste.parcela(3602, 1, 1603, 100.00);
SELECT teste.titulo(1693, 300.00, '2024-03-12');
SELECT teste.transacao(7603, '2024-03-12');
SELECT teste.pagamento(2, 1603, 1693, 300.00, 7603);
SELECT teste.ressarcimento(5603, 1603, 50.00, '2024-04-01');
SELECT teste.adiantamento(1604, 700.00, '2024-02-14', p_registro => false);
SELECT teste.registro(16041, 1604, 400.00);
SELECT teste.registro(16042, 1604, 300.00);
