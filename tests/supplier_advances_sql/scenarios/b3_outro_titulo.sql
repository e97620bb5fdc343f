-- Compensation against other payables (COMPENSADOS COM OUTRO TITULO DE
-- ADIANTAMENTO). Advance 1301 of 1000,00 pays TIT-1391 (800,00) in two
-- payments of 300 + 200 in one transaction dated 20/03 (one group of 500),
-- and TIT-1392 (400,00) with 400 on 02/05. Each group's total (500, 400)
-- stays within 1000. Compensated by the base date: 900 > 0 and no
-- reimbursement link, so there is no open-advance line.
-- Advance 1302 of 300,00 pays 350 of TIT-1393 on 05/03: the group exceeds
-- the advance and is dropped; no other row, so the advance is not listed.
SELECT teste.adiantamento(1301, 1000.00, '2024-02-10');
SELECT teste.titulo(1391, 800.00, '2024-03-20');
SELECT teste.titulo(1392, 400.00, '2024-05-02');
SELECT teste.transacao(7301, '2024-03-20');
SELECT teste.transacao(7302, '2024-05-02');
SELECT teste.pagamento(1, 1301, 1391, 300.00, 7301);
SELECT teste.pagamento(2, 1301, 1391, 200.00, 7301);
SELECT teste.pagamento(3, 1301, 1392, 400.00, 7302);
SELECT teste.adiantamento(1302, 300.00, '2024-02-11');
SELECT teste.titulo(1393, 350.00, '2024-03-05');
SELECT teste.transacao(7303, '2024-03-05');
SELECT teste.pagamento(4, 1302, 1393, 350.00, 7303);
