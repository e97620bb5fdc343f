-- The demo company's ledger: every advance document posted to the account of
-- the advance's commitment, then the slips an accountant finds at month end.
SELECT vorta_ctb.contabiliza_adiantamentos(0);

-- AD-1030 was paid but never posted.
DELETE FROM vorta_ctb.lancamento_contabil WHERE chave_documento = 'ADT 1030';
-- The instalment 4015/1 (AD-1026) was posted as 9,060.00 instead of 9,600.00.
UPDATE vorta_ctb.lancamento_contabil SET credito = 9060.00 WHERE chave_documento = 'NFE 4015/1';
-- AD-1011 (fretes) went to the raw-material account.
UPDATE vorta_ctb.lancamento_contabil SET conta_contabil = '1.1.4.01.001' WHERE chave_documento = 'ADT 1011';
-- The instalment 4019/1 (AD-1033) was posted in January.
UPDATE vorta_ctb.lancamento_contabil SET data = '2027-01-12' WHERE chave_documento = 'NFE 4019/1';
-- A manual adjustment on the freight account that no advance accounts for.
INSERT INTO vorta_ctb.lancamento_contabil (id_lancamento_contabil, codigo_empresa, conta_contabil, data, debito,
       credito, codigo_fornecedor, chave_documento, historico)
SELECT MAX(id_lancamento_contabil) + 1, 1, '1.1.4.01.002', '2026-10-31', 350.00, 0, 4, 'MAN 2026/118',
       'Ajuste manual de saldo de fornecedor'
  FROM vorta_ctb.lancamento_contabil;

ANALYZE vorta_ctb.lancamento_contabil;
