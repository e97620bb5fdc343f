-- The general ledger (vorta_ctb): chart of accounts, journal entries, and the
-- one view the supplier advance report reads the advance accounts through.
CREATE SCHEMA IF NOT EXISTS vorta_ctb;

CREATE TABLE vorta_ctb.plano_contas (
  conta_contabil  varchar(20) PRIMARY KEY,
  descricao       varchar(100) NOT NULL,
  natureza        varchar(1) NOT NULL CHECK (natureza IN ('D', 'C'))   -- debit or credit balance
);

-- One line of a journal entry. CHAVE_DOCUMENTO names the document posted:
-- 'ADT <advance payable>', 'NFE <invoice>/<instalment>', 'NFE <invoice>',
-- 'PAG <payment with an advance>', 'OCO <occurrence>', 'RES <receipt>';
-- a manual entry has a key of its own or none.
CREATE TABLE vorta_ctb.lancamento_contabil (
  id_lancamento_contabil  numeric(12) PRIMARY KEY,
  codigo_empresa          numeric(4) NOT NULL,
  conta_contabil          varchar(20) NOT NULL REFERENCES vorta_ctb.plano_contas,
  data                    timestamp(0) without time zone NOT NULL,
  debito                  numeric(15,2) NOT NULL DEFAULT 0,
  credito                 numeric(15,2) NOT NULL DEFAULT 0,
  codigo_fornecedor       numeric(9),
  chave_documento         varchar(40),
  historico               varchar(200)
);
CREATE INDEX lancamento_contabil_conta_ix ON vorta_ctb.lancamento_contabil (conta_contabil, codigo_fornecedor, codigo_empresa);
CREATE INDEX lancamento_contabil_chave_ix ON vorta_ctb.lancamento_contabil (chave_documento);

-- What the report reads: the postings of suppliers, one row per posting.
-- An integrator with a ledger of their own replaces this view over it.
CREATE VIEW vorta_ctb.razao_adiantamento AS
SELECT CAST(L.CONTA_CONTABIL AS VARCHAR(20)) CONTA_CONTABIL,
       CAST(L.CODIGO_EMPRESA AS NUMERIC(4)) CODIGO_EMPRESA,
       CAST(L.CODIGO_FORNECEDOR AS NUMERIC(9)) CODIGO_FORNECEDOR,
       CAST(L.CHAVE_DOCUMENTO AS VARCHAR(40)) CHAVE_DOCUMENTO,
       CAST(L.DATA AS TIMESTAMP(0)) DATA,
       CAST(L.DEBITO AS NUMERIC(15,2)) DEBITO,
       CAST(L.CREDITO AS NUMERIC(15,2)) CREDITO
  FROM VORTA_CTB.LANCAMENTO_CONTABIL L
 WHERE L.CODIGO_FORNECEDOR IS NOT NULL;

-- The commitment an advance is posted under: that of its largest cost line,
-- ties to the smaller commitment code. The report assigns advances to
-- accounts by the same rule.
CREATE VIEW vorta_ctb.empenho_adiantamento AS
SELECT DISTINCT ON (CT.SEQUENCIAL_TITULO_PAGAR)
       CT.SEQUENCIAL_TITULO_PAGAR, CT.CODIGO_EMPENHO, EM.CONTA_CONTABIL
  FROM VORTA_FIN.CUSTO_TITULO_PAGAR CT
  JOIN VORTA_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = CT.CODIGO_EMPENHO
 ORDER BY CT.SEQUENCIAL_TITULO_PAGAR, CT.VALOR DESC NULLS LAST, CT.CODIGO_EMPENHO;

-- Posts, as the finance module does, every document of the advances whose
-- key is above `apos`: the payment (debit) and what consumed or reimbursed
-- it (credits), in reais, on the account of the advance's commitment, at
-- the document's date. Set-based: the generator posts a million advances.
CREATE FUNCTION vorta_ctb.contabiliza_adiantamentos(apos numeric) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
  primeiro numeric;
  n bigint;
BEGIN
  INSERT INTO vorta_ctb.plano_contas (conta_contabil, descricao, natureza)
  SELECT DISTINCT ON (EM.CONTA_CONTABIL) EM.CONTA_CONTABIL, EM.DESCRICAO, 'D'
    FROM vorta_ger.empenho EM
   WHERE EM.CONTA_CONTABIL IS NOT NULL
   ORDER BY EM.CONTA_CONTABIL, EM.CODIGO_EMPENHO
  ON CONFLICT DO NOTHING;

  SELECT COALESCE(MAX(id_lancamento_contabil), 0) INTO primeiro FROM vorta_ctb.lancamento_contabil;

  CREATE TEMP TABLE adiant_ctb ON COMMIT DROP AS
  SELECT TP.SEQUENCIAL_TITULO_PAGAR CHAVE, TP.CODIGO_EMPRESA, TP.CODIGO_FORNECEDOR, TP.DATA_BAIXA, TP.VALOR,
         TP.SEQUENCIAL_NOTA_ENTRADA, EA.CONTA_CONTABIL,
         CASE WHEN TP.CODIGO_INDICE = C.MOEDA_NACIONAL THEN 1
              WHEN COALESCE(TP.VALOR_FECHAMENTO_CAMBIO, 0) = 0 THEN vorta_fin.valor_indice(TP.CODIGO_INDICE, TP.DATA_EMISSAO)
              ELSE TP.VALOR_FECHAMENTO_CAMBIO END TAXA,
         CASE WHEN TP.CODIGO_INDICE = C.MOEDA_NACIONAL THEN 1 ELSE 0 END EM_REAIS,
         PR.OCORRENCIA_ADIANTAMENTO
    FROM vorta_fin.titulo_pagar TP
    JOIN vorta_ctb.empenho_adiantamento EA ON EA.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR
    LEFT JOIN vorta_fin.parametros PR ON PR.CODIGO_EMPRESA = TP.CODIGO_EMPRESA
   CROSS JOIN vorta.config_vorta C
   WHERE TP.ORIGEM = 'A' AND TP.SEQUENCIAL_TITULO_PAGAR > apos
     AND COALESCE(TP.SITUACAO_APROVACAO, 'A') <> 'R' AND TP.DATA_BAIXA IS NOT NULL
     AND EA.CONTA_CONTABIL IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM vorta_fin.adiantamento_fornecedor AF
                       JOIN vorta_ven.adiantamento_viagem AV ON AV.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR
                      WHERE AF.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR);

  INSERT INTO vorta_ctb.lancamento_contabil (id_lancamento_contabil, codigo_empresa, conta_contabil, data, debito,
         credito, codigo_fornecedor, chave_documento, historico)
  SELECT primeiro + ROW_NUMBER() OVER (), D.CODIGO_EMPRESA, D.CONTA_CONTABIL, D.DATA,
         GREATEST(D.VALOR, 0), GREATEST(-D.VALOR, 0), D.CODIGO_FORNECEDOR, D.CHAVE, D.HISTORICO
    FROM (
      SELECT A.CODIGO_EMPRESA, A.CONTA_CONTABIL, A.CODIGO_FORNECEDOR, A.DATA_BAIXA DATA,
             CASE WHEN A.EM_REAIS = 1 THEN A.VALOR ELSE ROUND(A.VALOR * A.TAXA, 2) END VALOR,
             'ADT ' || A.CHAVE CHAVE, 'Pagamento de adiantamento' HISTORICO
        FROM adiant_ctb A
      UNION ALL
      SELECT A.CODIGO_EMPRESA, A.CONTA_CONTABIL, A.CODIGO_FORNECEDOR, NE.DATA_ENTRADA,
             -CASE WHEN A.EM_REAIS = 1 THEN VN.VALOR_PAGO ELSE ROUND(VN.VALOR_PAGO * A.TAXA, 2) END,
             'NFE ' || VN.SEQUENCIAL_NOTA_ENTRADA || '/' || VN.PARCELA, 'Compensação com parcela de nota'
        FROM adiant_ctb A
        JOIN vorta_mat.vencimentos_nota VN ON VN.SEQUENCIAL_TITULO_PAGAR = A.CHAVE
        JOIN vorta_mat.nota_entrada NE ON NE.SEQUENCIAL_NOTA_ENTRADA = VN.SEQUENCIAL_NOTA_ENTRADA
       WHERE COALESCE(VN.VALOR_PAGO, 0) <> 0
      UNION ALL
      SELECT A.CODIGO_EMPRESA, A.CONTA_CONTABIL, A.CODIGO_FORNECEDOR, TRTP.DATA, -PTA.VALOR_PAGO,
             'PAG ' || PTA.ID_PAGAMENTO_TIT_COM_ADIANT, 'Compensação com outro título'
        FROM adiant_ctb A
        JOIN vorta_fin.pagamento_tit_com_adiantamento PTA ON PTA.SEQUENCIAL_TITULO_ADIANTAMENTO = A.CHAVE
        JOIN vorta_fin.transacao_titulo_pagar TRTP ON TRTP.ID_TRANSACAO_TITULO_PAGAR = PTA.ID_TRANSACAO_TITULO_PAGAR
      UNION ALL
      SELECT A.CODIGO_EMPRESA, A.CONTA_CONTABIL, A.CODIGO_FORNECEDOR,
             public.to_date(REPLACE(HO.COMPLEMENTO, '.', ''), 'DD/MM/YYYY'),
             -(CASE WHEN A.EM_REAIS = 1 THEN A.VALOR ELSE ROUND(A.VALOR * A.TAXA, 2) END
               - COALESCE((SELECT SUM(P.VALOR_PAGO) FROM vorta_fin.pagamento_tit_com_adiantamento P
                            WHERE P.SEQUENCIAL_TITULO_ADIANTAMENTO = A.CHAVE), 0)
               - COALESCE((SELECT SUM(V.VALOR_PAGO) FROM vorta_mat.vencimentos_nota V
                            WHERE V.SEQUENCIAL_TITULO_PAGAR = A.CHAVE), 0)),
             'OCO ' || HO.ID_HISTORICO_OCORRENCIA, 'Compensação por ocorrência'
        FROM adiant_ctb A
        JOIN vorta_fin.historico_ocorrencia HO ON HO.SEQUENCIAL_TITULO_PAGAR = A.CHAVE
                                              AND HO.ID_OCORRENCIA_PAGAR = A.OCORRENCIA_ADIANTAMENTO
      UNION ALL
      SELECT A.CODIGO_EMPRESA, A.CONTA_CONTABIL, A.CODIGO_FORNECEDOR, NE.DATA_EMISSAO,
             -CASE WHEN A.EM_REAIS = 1 THEN LEAST(NE.VALOR_TOTAL, A.VALOR)
                   ELSE ROUND(LEAST(NE.VALOR_TOTAL, A.VALOR) * A.TAXA, 2) END,
             'NFE ' || NE.SEQUENCIAL_NOTA_ENTRADA, 'Compensação com nota do adiantamento'
        FROM adiant_ctb A
        JOIN vorta_mat.nota_entrada NE ON NE.SEQUENCIAL_NOTA_ENTRADA = A.SEQUENCIAL_NOTA_ENTRADA
       WHERE NOT EXISTS (SELECT 1 FROM vorta_mat.vencimentos_nota VX WHERE VX.SEQUENCIAL_TITULO_PAGAR = A.CHAVE)
      UNION ALL
      SELECT A.CODIGO_EMPRESA, A.CONTA_CONTABIL, A.CODIGO_FORNECEDOR, B.DATA_BAIXA,
             -CASE WHEN TR.CODIGO_INDICE = C.MOEDA_NACIONAL THEN B.VALOR_BAIXA
                   ELSE ROUND(B.VALOR_BAIXA * CASE WHEN COALESCE(TR.VALOR_FECHAMENTO_CAMBIO, 0) = 0
                                                   THEN vorta_fin.valor_indice(TR.CODIGO_INDICE, TR.DATA_EMISSAO)
                                                   ELSE TR.VALOR_FECHAMENTO_CAMBIO END, 2) END,
             'RES ' || B.ID_BAIXA_TITULO_RECEBER, 'Ressarcimento de adiantamento'
        FROM adiant_ctb A
        JOIN (SELECT DISTINCT AF.SEQUENCIAL_TITULO_PAGAR, AR.SEQUENCIAL_TITULO_RECEBER
                FROM vorta_fin.adiantamento_fornecedor AF
                JOIN vorta_fin.adiantamento_resarcimento AR ON AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR) R
          ON R.SEQUENCIAL_TITULO_PAGAR = A.CHAVE
        JOIN vorta_fin.titulo_receber TR ON TR.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
        JOIN vorta_fin.baixa_titulo_receber B ON B.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER
       CROSS JOIN vorta.config_vorta C
    ) D
   WHERE D.VALOR <> 0 AND D.DATA IS NOT NULL;
  GET DIAGNOSTICS n = ROW_COUNT;
  DROP TABLE adiant_ctb;
  RETURN n;
END $$;

GRANT USAGE ON SCHEMA vorta_ctb TO vorta_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA vorta_ctb TO vorta_user;
REVOKE EXECUTE ON FUNCTION vorta_ctb.contabiliza_adiantamentos(numeric) FROM PUBLIC;
