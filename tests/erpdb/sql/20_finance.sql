-- Finance functions: index values, open balance of a receivable, amounts
-- compensated and reimbursed up to a date.

DO $$
DECLARE sexta numeric; sabado numeric; segunda numeric;
BEGIN
  SELECT valor INTO sexta FROM vorta_fin.cotacao_indice WHERE codigo_indice = 2 AND data = '2026-03-06';
  ASSERT sexta IS NOT NULL, 'a quotation on Friday 2026-03-06';
  ASSERT NOT EXISTS (SELECT 1 FROM vorta_fin.cotacao_indice WHERE codigo_indice = 2 AND data = '2026-03-07'), 'none on Saturday';
  sabado := vorta_fin.valor_indice(2, '2026-03-07');
  ASSERT sabado = sexta, format('Saturday %s takes Friday''s %s', sabado, sexta);
  ASSERT vorta_fin.valor_indice(2, '2026-03-08 23:59:59') = sexta, 'Sunday too';
  SELECT valor INTO segunda FROM vorta_fin.cotacao_indice WHERE codigo_indice = 2 AND data = '2026-03-09';
  ASSERT vorta_fin.valor_indice(2, '2026-03-09') = segunda, 'Monday has its own';
  ASSERT vorta_fin.valor_indice(2, '2026-02-17') =
         (SELECT valor FROM vorta_fin.cotacao_indice WHERE codigo_indice = 2 AND data = '2026-02-13'),
         'Carnival takes the Friday before';
  RAISE NOTICE 'PASS: valor_indice on a day without a quotation takes the latest earlier one';
END $$;

BEGIN;
INSERT INTO vorta_fin.indice (codigo_indice, descricao) VALUES (9, 'Índice de teste');
INSERT INTO vorta_fin.cotacao_indice (codigo_indice, data, valor) VALUES
  (9, '2026-01-10', 2.5), (9, '2026-01-20', 3.75);
DO $$
BEGIN
  ASSERT vorta_fin.valor_indice(9, '2026-01-09 23:59:59') IS NULL, 'before the first quotation';
  ASSERT vorta_fin.valor_indice(9, '2026-01-10') = 2.5, 'on the first';
  ASSERT vorta_fin.valor_indice(9, '2026-01-19 23:59:59') = 2.5, 'just before the second';
  ASSERT vorta_fin.valor_indice(9, '2026-01-20') = 3.75, 'on the second';
  ASSERT vorta_fin.valor_indice(9, '2030-01-01') = 3.75, 'long after';
  ASSERT vorta_fin.valor_indice(8, '2026-01-20') IS NULL, 'unknown index';
  ASSERT vorta_fin.valor_indice(9, NULL) IS NULL, 'no date';
  ASSERT vorta_fin.valor_indice(1, '2026-07-01') = 1, 'the Real is 1';
  RAISE NOTICE 'PASS: valor_indice takes the latest value on or before the date, NULL when none';
END $$;
ROLLBACK;

-- Receivable 3001: 20,000.00 received 10,000.00 on 2026-02-20 and on 2026-03-05.
DO $$
BEGIN
  ASSERT vorta_fin.pkg_titulo_receber__valor_aberto(3001, '2026-02-19') = 20000, 'before any receipt';
  ASSERT vorta_fin.pkg_titulo_receber__valor_aberto(3001, '2026-02-20') = 10000, 'on the first receipt''s day';
  ASSERT vorta_fin.pkg_titulo_receber__valor_aberto(3001, '2026-03-04 23:59:59') = 10000, 'between';
  ASSERT vorta_fin.pkg_titulo_receber__valor_aberto(3001, '2026-03-05') = 0, 'on the second';
  ASSERT vorta_fin.pkg_titulo_receber__valor_aberto(3001, '2027-01-01') = 0, 'after both';
  ASSERT vorta_fin.pkg_titulo_receber__valor_aberto(3005, '2026-12-31') = 25000, 'nothing received';
  ASSERT vorta_fin.pkg_titulo_receber__valor_aberto(999999, '2026-12-31') IS NULL, 'unknown receivable';
  RAISE NOTICE 'PASS: valor_aberto is the value minus the receipts up to the date';
END $$;

BEGIN;
INSERT INTO vorta_fin.baixa_titulo_receber (id_baixa_titulo_receber, sequencial_titulo_receber, data_baixa, valor_baixa)
VALUES (900001, 3005, '2026-06-30 10:00:00', 5000);
DO $$
BEGIN
  ASSERT vorta_fin.pkg_titulo_receber__valor_aberto(3005, '2026-06-30') = 25000,
         'a receipt at 10:00 is after the date at midnight';
  ASSERT vorta_fin.pkg_titulo_receber__valor_aberto(3005, '2026-06-30 10:00:00') = 20000, 'at 10:00 it counts';
  RAISE NOTICE 'PASS: valor_aberto compares the receipt''s time of day';
END $$;
ROLLBACK;

-- Advance 1005: 25,000.00 paid on 2026-03-10, 10,000.00 + 5,000.00 on 2026-04-12.
DO $$
BEGIN
  ASSERT vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(1005, '2026-03-09') = 0, 'before';
  ASSERT vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(1005, '2026-03-10') = 25000, 'first payment';
  ASSERT vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(1005, '2026-04-11') = 25000, 'between';
  ASSERT vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(1005, '2026-04-12') = 40000, 'both payments of one transaction';
  ASSERT vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(1027, '2026-12-31') = 17000, 'advance 1027';
  ASSERT vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(1001, '2026-12-31') = 0, 'an advance with no such payment gives 0';
  ASSERT vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(2001, '2026-12-31') = 0, 'the paid payable is not the advance';
  ASSERT vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(999999, '2026-12-31') = 0, 'unknown title';
  RAISE NOTICE 'PASS: ValorCompensacaoAdiantamento sums the payments made with the advance up to the date';
END $$;

-- Advance record 1001: receivables 3001 (receipts 02-20, 03-05) and 3002 (04-15).
DO $$
BEGIN
  ASSERT vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(1001, '2026-02-19') = 0, 'before';
  ASSERT vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(1001, '2026-02-20') = 10000, 'first receipt';
  ASSERT vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(1001, '2026-03-05') = 20000, 'second';
  ASSERT vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(1001, '2026-04-15') = 35000, 'both receivables';
  ASSERT vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(1002, '2026-06-30') = 4000, '1002 before its last receipt';
  ASSERT vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(1002, '2026-07-15') = 12000, '1002 after';
  ASSERT vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(1025, '2026-12-31') = 0, 'linked, nothing received';
  ASSERT vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(1003, '2026-12-31') = 0, 'no link';
  RAISE NOTICE 'PASS: VALOR_RESSARCIMENTO sums the receipts of the linked receivables up to the date';
END $$;

DO $$
DECLARE v record;
BEGIN
  -- Reimbursed amount of each link = value minus open balance: the same
  -- figure two ways.
  FOR v IN SELECT af.id_adiantamento_fornecedor AS id,
                  sum(tr.valor - vorta_fin.pkg_titulo_receber__valor_aberto(tr.sequencial_titulo_receber, '2026-06-30')) AS pelo_aberto
             FROM vorta_fin.adiantamento_fornecedor af
             JOIN vorta_fin.adiantamento_resarcimento ar ON ar.id_adiantamento_fornecedor = af.id_adiantamento_fornecedor
             JOIN vorta_fin.titulo_receber tr ON tr.sequencial_titulo_receber = ar.sequencial_titulo_receber
            GROUP BY 1 LOOP
    ASSERT vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(v.id, '2026-06-30') = v.pelo_aberto,
           format('record %s', v.id);
  END LOOP;
  RAISE NOTICE 'PASS: VALOR_RESSARCIMENTO agrees with VALOR_ABERTO';
END $$;

DO $$
BEGIN
  ASSERT (SELECT bool_and(p.provolatile = 's')
            FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
           WHERE (n.nspname, p.proname) IN (('vorta_fin', 'valor_indice'),
                                           ('vorta_fin', 'pkg_titulo_receber__valor_aberto'),
                                           ('vorta_fin', 'pkg_titulo_pagar__valorcompensacaoadiantamento'),
                                           ('vorta_fin', 'pkg_adiantamento_fornecedor__valor_ressarcimento'),
                                           ('vorta', 'pkg_vorta__get_empresa'),
                                           ('vorta', 'permissao_empresa'),
                                           ('vorta', 'pkg_erro__mensagem_erro'))), 'read-only routines are STABLE';
  ASSERT (SELECT bool_and(p.provolatile = 'v')
            FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
           WHERE (n.nspname, p.proname) IN (('vorta', 'pkg_vorta__set_empresa'), ('vorta', 'set_nls_parameters'),
                                           ('vorta_fis', 'pkg_inconsistencia_contabil__grava_inconsistencia'),
                                           ('vorta_fis', 'pkg_inconsistencia_contabil__zera_inconsistencia'))),
         'routines that change state are VOLATILE';
  RAISE NOTICE 'PASS: routine volatility';
END $$;

DO $$ BEGIN RAISE NOTICE 'PASS: 20_finance.sql ran to the end'; END $$;
