-- Reimbursement (TITULOS RESARCIDOS). Advance 1101 of 1000,00 paid 10/02/2024,
-- issued 01/02. Receivable RC-5101 of 600,00 issued 15/03 reimburses its
-- record: 250,00 received 01/04/2024, 100,00 on 10/01/2025 (after the base
-- date 31/12/2024). Part paid by the base date: 600 - (600 - 250) = 250,00.
-- Open-advance row: nothing compensated (0), the records' 1000 differ from
-- the compensated total 0, so the advance shows its own line on 01/02.
SELECT teste.adiantamento(1101, 1000.00, '2024-02-10');
SELECT teste.ressarcimento(5101, 1101, 600.00, '2024-03-15');
SELECT teste.recebimento(1, 5101, '2024-04-01', 250.00);
SELECT teste.recebimento(2, 5101, '2025-01-10', 100.00);
