SELECT /*PRG7879 2*/
       TMP3.CODIGO_FORNECEDOR,
       TMP3.RAZAO_SOCIAL,
       TMP3.CODIGO_EMPRESA,
       TMP3.RAZAO_EMPRESA,
       TMP3.CHAVE,
       TMP3.NUMERO_TITULO,
       TMP3.DATA,
       TMP3.VALOR_ADIANTAMENTO,
       TMP3.ORDEM_COMPRA,
       TMP3.ID_ORDEM_VENDA,
       TMP3.T_COMPENSADO,
       TMP3.T_RESARCIDO,
       TMP3.TOTAL_COMPENSADO,
       TMP3.TOTAL_RESARCIDO,
       /* Codes written from their integer keys: the same digits, a cheaper conversion. */
       CAST(TMP3.K_FORNECEDOR AS VARCHAR(20)) || ' - ' || TMP3.RAZAO_SOCIAL DESCRICAO_FORNECEDOR,
       TMP3.RAZAO_SOCIAL || ' ' || CAST(TMP3.K_FORNECEDOR AS VARCHAR(20)) QUEBRA_FORNECEDOR,
       CASE WHEN CAST(:CODIGO_FORNECEDOR AS NUMERIC) = 0 THEN '< TODOS >'
            ELSE CAST(TMP3.K_FORNECEDOR AS VARCHAR(20)) || ' - ' || TMP3.RAZAO_SOCIAL
       END RAZAO_FORNECEDOR,
       CASE WHEN CAST(:CODIGO_EMPRESA AS NUMERIC) = 0 THEN '< TODAS >'
            ELSE '( ' || CAST(TMP3.K_EMPRESA AS VARCHAR(20)) || ' ) - ' || TMP3.RAZAO_EMPRESA
       END RAZAO_SOCIAL_EMPRESA,
       CASE WHEN CAST(:EMPENHO AS NUMERIC) = 0 THEN '< TODAS >'
            ELSE '( ' || CAST(CAST(:EMPENHO AS NUMERIC) AS VARCHAR(20)) || ' ) - '
                 || COALESCE((SELECT EM.DESCRICAO
                                FROM VORTA_GER.EMPENHO EM
                               WHERE EM.CODIGO_EMPENHO = CAST(:EMPENHO AS NUMERIC)), '')
       END CONTA_CONTABIL,
       CASE WHEN CAST(:NUMERO_ORDEM_COMPRA AS NUMERIC) = 0 THEN '< TODAS >'
            ELSE CAST(CAST(:ANO_ORDEM_COMPRA AS NUMERIC) AS VARCHAR(20)) || '/'
                 || CAST(CAST(:NUMERO_ORDEM_COMPRA AS NUMERIC) AS VARCHAR(20))
       END P_ORDEM_COMPRA,
       CASE WHEN CAST(:ID_ORDEM_VENDA AS NUMERIC) = 0 THEN '< TODAS >'
            ELSE CAST(CAST(:ID_ORDEM_VENDA AS NUMERIC) AS VARCHAR(20))
       END P_ORDEM_VENDA,
       CAST(:ANO_ORDEM_COMPRA AS NUMERIC) P_ANO_ORDEM_COMPRA,
       CAST(:DATA_INICIAL AS DATE) DATA_INICIAL,
       CAST(:DATA_FINAL AS DATE) DATA_FINAL,
       CAST(:DATA_BASE AS DATE) DATA_BASE
  /* The supplier's totals windowed in the listing's own order (the whole
     supplier as frame), so that one sort serves them and the listing. */
  FROM (SELECT TMP2.*,
               SUM(TMP2.T_COMPENSADO) OVER (PARTITION BY /*ORDEM_NUMERICA(I)*/ TMP2.K_FORNECEDOR /*ORDEM_NUMERICA(F)*/
                                                         /*ORDEM_ALFABETICA(I)*/ TMP2.RAZAO_SOCIAL, TMP2.K_FORNECEDOR /*ORDEM_ALFABETICA(F)*/
                                            ORDER BY TMP2.K_EMPRESA, TMP2.DATA, TMP2.NUMERO_TITULO, TMP2.CHAVE
                                            ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) TOTAL_COMPENSADO,
               SUM(TMP2.T_RESARCIDO) OVER (PARTITION BY /*ORDEM_NUMERICA(I)*/ TMP2.K_FORNECEDOR /*ORDEM_NUMERICA(F)*/
                                                        /*ORDEM_ALFABETICA(I)*/ TMP2.RAZAO_SOCIAL, TMP2.K_FORNECEDOR /*ORDEM_ALFABETICA(F)*/
                                           ORDER BY TMP2.K_EMPRESA, TMP2.DATA, TMP2.NUMERO_TITULO, TMP2.CHAVE
                                           ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) TOTAL_RESARCIDO
          FROM (
WITH
/* The advances the filters select, read once for every branch below, with what
   the branches ask of each: its value in reais (converted at its closing rate,
   or at the index of its issue date when it has none). Advances of a
   write-off kind that settles them are left out of a pending listing. */
ADV AS (
SELECT A.*,
       CASE WHEN A.EM_REAIS = 1 THEN A.VALOR ELSE ROUND(A.VALOR * A.TAXA, 2) END VALOR_ADIANTAMENTO
  FROM (SELECT TP.SEQUENCIAL_TITULO_PAGAR CHAVE,
               TP.CODIGO_FORNECEDOR,
               FR.RAZAO_SOCIAL,
               TP.CODIGO_EMPRESA,
               E.RAZAO_SOCIAL RAZAO_EMPRESA,
               TP.NUMERO_TITULO,
               TP.DATA_BAIXA DATA,
               TP.DATA_EMISSAO,
               TP.VALOR,
               TP.SEQUENCIAL_NOTA_ENTRADA,
               PR.OCORRENCIA_ADIANTAMENTO,
               C.MOEDA_NACIONAL,
               CASE WHEN TP.CODIGO_INDICE = C.MOEDA_NACIONAL THEN 1 ELSE 0 END EM_REAIS,
               CASE WHEN TP.CODIGO_INDICE = C.MOEDA_NACIONAL THEN NULL
                    WHEN COALESCE(TP.VALOR_FECHAMENTO_CAMBIO, 0) = 0
                    THEN VORTA_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO)
                    ELSE TP.VALOR_FECHAMENTO_CAMBIO END TAXA
          FROM VORTA_FIN.TITULO_PAGAR TP
          JOIN VORTA_MAT.FORNECEDOR FR ON FR.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR
          JOIN VORTA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = TP.CODIGO_EMPRESA
          /* The occurrence that compensates an advance in its company. Joined
             here, to the table and its statistics: joined in its branch, to
             the advances, it left them so few by the planner's guess that the
             occurrences were read once per advance through their index. */
          LEFT JOIN VORTA_FIN.PARAMETROS PR ON PR.CODIGO_EMPRESA = TP.CODIGO_EMPRESA
          /* Advances with a cost, under the commitment when one is chosen.
             Ordered by the advance, as the index on the cost lines reads them,
             so that they are grouped as read rather than hashed: see AFX. */
          JOIN (SELECT CT.SEQUENCIAL_TITULO_PAGAR
                  FROM VORTA_FIN.CUSTO_TITULO_PAGAR CT
                 WHERE CAST(:EMPENHO AS NUMERIC) = 0
                    OR (CT.CODIGO_EMPENHO = CAST(:EMPENHO AS NUMERIC)
                        AND CT.CODIGO_EMPENHO IN (SELECT EM.CODIGO_EMPENHO FROM VORTA_GER.EMPENHO EM))
                 GROUP BY CT.SEQUENCIAL_TITULO_PAGAR
                 ORDER BY CT.SEQUENCIAL_TITULO_PAGAR) CTE ON CTE.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR
          CROSS JOIN VORTA.CONFIG_VORTA C
         WHERE TP.ORIGEM = 'A'
           AND COALESCE(TP.SITUACAO_APROVACAO, 'A') <> 'R'
           AND (CAST(:CODIGO_EMPRESA AS NUMERIC) = 0 OR TP.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS NUMERIC))
           AND TP.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM VORTA.EMPRESAS_PERMITIDAS EP)
           AND TP.DATA_BAIXA BETWEEN CAST(:DATA_INICIAL AS DATE) AND CAST(:DATA_FINAL AS DATE)
           AND ((CAST(:FILTRA_REDE AS NUMERIC) = 0
                 AND (CAST(:CODIGO_FORNECEDOR AS NUMERIC) = 0 OR TP.CODIGO_FORNECEDOR = CAST(:CODIGO_FORNECEDOR AS NUMERIC)))
             OR (CAST(:FILTRA_REDE AS NUMERIC) = 1 AND CAST(:CODIGO_FORNECEDOR AS NUMERIC) = 0
                 AND (FR.CGC IS NOT NULL OR FR.CGC_MATRIZ IS NOT NULL))
             OR (CAST(:FILTRA_REDE AS NUMERIC) = 1 AND CAST(:CODIGO_FORNECEDOR AS NUMERIC) <> 0
                 AND TP.CODIGO_FORNECEDOR IN (SELECT RD.CODIGO_FORNECEDOR
                                                FROM VORTA_MAT.FORNECEDOR RD
                                                JOIN VORTA_MAT.FORNECEDOR RF ON RF.CGC = RD.CGC OR RF.CGC_MATRIZ = RD.CGC_MATRIZ
                                               WHERE RF.CODIGO_FORNECEDOR = CAST(:CODIGO_FORNECEDOR AS NUMERIC))))
           AND NOT EXISTS (SELECT 1
                             FROM VORTA_FIN.TIPO_BAIXA TB
                            WHERE TB.CODIGO_TIPO_BAIXA = TP.CODIGO_TIPO_BAIXA
                              AND TB.TIPO = 'N'
                              AND COALESCE(TB.PAGAR, 0) = 1
                              AND CAST(:PENDENTE AS VARCHAR(1)) = 'S')
           /* With an order filter, only the advances that some record names the
              order or the sales order of, before anything is joined to them;
              whether one record names both is AFX's to tell. */
           /*ORDEM_COMPRA(I)*/ AND TP.SEQUENCIAL_TITULO_PAGAR IN (SELECT AFC.SEQUENCIAL_TITULO_PAGAR FROM VORTA_FIN.ADIANTAMENTO_FORNECEDOR AFC WHERE AFC.ANO_ORDEM_COMPRA = CAST(:ANO_ORDEM_COMPRA AS NUMERIC) AND AFC.NUMERO_ORDEM_COMPRA = CAST(:NUMERO_ORDEM_COMPRA AS NUMERIC)) /*ORDEM_COMPRA(F)*/
           /*ORDEM_VENDA(I)*/ AND TP.SEQUENCIAL_TITULO_PAGAR IN (SELECT AFV.SEQUENCIAL_TITULO_PAGAR FROM VORTA_FIN.ADIANTAMENTO_FORNECEDOR AFV JOIN VORTA_MAT.ORDEM_COMPRA OCV ON OCV.ANO_ORDEM_COMPRA = AFV.ANO_ORDEM_COMPRA AND OCV.NUMERO_ORDEM_COMPRA = AFV.NUMERO_ORDEM_COMPRA WHERE OCV.ID_ORDEM_VENDA = CAST(:ID_ORDEM_VENDA AS NUMERIC)) /*ORDEM_VENDA(F)*/) A),
/* Per advance, over its records: how many, their values, whether any was
   reimbursed, whether any went to a trip, whether any names the order the
   filters ask for (every record does when they ask for none). Ordered by
   the advance: the index on the records reads them so, and they are grouped
   as read; hashed, the 100,000 groups cost twice as much. The order is
   joined only when a filter reads it (an unused outer join to its key is
   left out). */
AFX AS (
SELECT AF.SEQUENCIAL_TITULO_PAGAR,
       COUNT(*) REGISTROS,
       COUNT(AF.VALOR_ADIANTAMENTO) REGISTROS_COM_VALOR,
       SUM(AF.VALOR_ADIANTAMENTO) TOTAL_ADIANTAMENTO,
       MAX(CASE WHEN AF.ID_ADIANTAMENTO_FORNECEDOR IN (SELECT AR.ID_ADIANTAMENTO_FORNECEDOR
                                                         FROM VORTA_FIN.ADIANTAMENTO_RESARCIMENTO AR)
                THEN 1 ELSE 0 END) RESSARCIDO,
       MAX(CASE WHEN AF.ID_ADIANTAMENTO_FORNECEDOR IN (SELECT AV.ID_ADIANTAMENTO_FORNECEDOR
                                                         FROM VORTA_VEN.ADIANTAMENTO_VIAGEM AV)
                THEN 1 ELSE 0 END) VIAGEM,
       MAX(CASE WHEN 1 = 1
                     /*ORDEM_COMPRA(I)*/ AND OC.ANO_ORDEM_COMPRA = CAST(:ANO_ORDEM_COMPRA AS NUMERIC) AND OC.NUMERO_ORDEM_COMPRA = CAST(:NUMERO_ORDEM_COMPRA AS NUMERIC) /*ORDEM_COMPRA(F)*/
                     /*ORDEM_VENDA(I)*/ AND OC.ID_ORDEM_VENDA = CAST(:ID_ORDEM_VENDA AS NUMERIC) /*ORDEM_VENDA(F)*/
                THEN 1 ELSE 0 END) DA_ORDEM
  FROM VORTA_FIN.ADIANTAMENTO_FORNECEDOR AF
  LEFT JOIN VORTA_MAT.ORDEM_COMPRA OC ON OC.ANO_ORDEM_COMPRA = AF.ANO_ORDEM_COMPRA
                                     AND OC.NUMERO_ORDEM_COMPRA = AF.NUMERO_ORDEM_COMPRA
 GROUP BY AF.SEQUENCIAL_TITULO_PAGAR
 ORDER BY AF.SEQUENCIAL_TITULO_PAGAR),
/* Per advance: the instalments of invoices it paid (grouped as read, as AFX). */
VNT AS (
SELECT VNA.SEQUENCIAL_TITULO_PAGAR, COUNT(*) PARCELAS, SUM(VNA.VALOR_PAGO) VALOR_PAGO
  FROM VORTA_MAT.VENCIMENTOS_NOTA VNA
 WHERE VNA.SEQUENCIAL_TITULO_PAGAR IS NOT NULL
 GROUP BY VNA.SEQUENCIAL_TITULO_PAGAR
 ORDER BY VNA.SEQUENCIAL_TITULO_PAGAR),
/* Per advance: what it paid of other payables up to the base date. */
CMP AS (
SELECT PTA.SEQUENCIAL_TITULO_ADIANTAMENTO, SUM(PTA.VALOR_PAGO) VALOR
  FROM VORTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO PTA
  JOIN VORTA_FIN.TRANSACAO_TITULO_PAGAR TRTP ON TRTP.ID_TRANSACAO_TITULO_PAGAR = PTA.ID_TRANSACAO_TITULO_PAGAR
 WHERE TRTP.DATA <= CAST(:DATA_BASE AS DATE)
 GROUP BY PTA.SEQUENCIAL_TITULO_ADIANTAMENTO),
/* Each advance with what the branches ask of its records, instalments and
   payments, joined once here rather than in every branch: a branch's join to
   a WITH block has no statistics to go by, and each one turned into sorts and
   merges of the advances. The branches test the trip flag as an inequality,
   for the same reason as the flags of ADV. */
ADVX AS (
SELECT A.*,
       AFX.SEQUENCIAL_TITULO_PAGAR AFX_CHAVE,
       AFX.REGISTROS,
       AFX.REGISTROS_COM_VALOR,
       AFX.TOTAL_ADIANTAMENTO,
       AFX.RESSARCIDO,
       COALESCE(AFX.VIAGEM, 0) VIAGEM,
       VNT.PARCELAS,
       VNT.VALOR_PAGO VNT_VALOR_PAGO,
       CMP.VALOR CMP_VALOR,
       /* Still open (ABERTOS): an advance with records, none of them to a
          trip, that its instalments and compensations do not account for.
          Its open line counts its compensation once, however many records
          it has (the test above counts it once per instalment, PARCELAS). */
       CASE WHEN AFX.SEQUENCIAL_TITULO_PAGAR IS NOT NULL
             AND COALESCE(AFX.VIAGEM, 0) <> 1
             AND CASE WHEN COALESCE(AFX.TOTAL_ADIANTAMENTO, 0) = 0 THEN A.VALOR ELSE AFX.TOTAL_ADIANTAMENTO END
                 <> COALESCE(VNT.VALOR_PAGO, 0) + COALESCE(CMP.VALOR, 0) * COALESCE(VNT.PARCELAS, 1)
             AND (COALESCE(CMP.VALOR, 0) = 0 OR (COALESCE(CMP.VALOR, 0) > 0 AND AFX.RESSARCIDO = 1))
            THEN 1 ELSE 0 END ABERTO
  FROM ADV A
  LEFT JOIN AFX ON AFX.SEQUENCIAL_TITULO_PAGAR = A.CHAVE
  LEFT JOIN VNT ON VNT.SEQUENCIAL_TITULO_PAGAR = A.CHAVE
  LEFT JOIN CMP ON CMP.SEQUENCIAL_TITULO_ADIANTAMENTO = A.CHAVE
 /* The order filters select the advance when any of its records names the
    order; with none, every advance with records. Tested through COALESCE,
    which keeps the join an outer one: as an inner join to the grouped
    records the planner took the advances for millions. */
 WHERE COALESCE(AFX.DA_ORDEM, 0) <> 0)
/* One row per advance: its totals from narrow movement rows, its names and
   value from ADV, so that no wide row is sorted or grouped. An open advance
   adds its open line here rather than as a movement row: it has one at most,
   and most advances are open, so the movements grouped are half as many.
   The keys of the listing's order lead the row, supplier and company as
   integers (codes of 9 and 4 digits), where the sort finds them without
   walking the row. */
SELECT CAST(A.CODIGO_FORNECEDOR AS INTEGER) K_FORNECEDOR,
       CAST(A.CODIGO_EMPRESA AS INTEGER) K_EMPRESA,
       A.DATA,
       A.CHAVE,
       A.NUMERO_TITULO,
       A.CODIGO_FORNECEDOR,
       A.RAZAO_SOCIAL,
       A.CODIGO_EMPRESA,
       A.RAZAO_EMPRESA,
       A.VALOR_ADIANTAMENTO,
       COALESCE(M.T_COMPENSADO, 0)
         + CASE WHEN A.ABERTO <> 0 AND A.DATA_EMISSAO <= CAST(:DATA_BASE AS DATE) THEN COALESCE(A.CMP_VALOR, 0) ELSE 0 END T_COMPENSADO,
       COALESCE(M.T_RESARCIDO, 0) T_RESARCIDO,
       COALESCE(OCA.ORDEM_COMPRA, '') ORDEM_COMPRA,
       OCA.ID_ORDEM_VENDA
  FROM ADVX A
  LEFT JOIN (SELECT TMP.CHAVE,
               SUM(CASE WHEN TMP.DATA_DOC <= CAST(:DATA_BASE AS DATE) THEN COALESCE(TMP.COMPENSADO, 0) ELSE 0 END) T_COMPENSADO,
               SUM(CASE WHEN TMP.DATA_DOC <= CAST(:DATA_BASE AS DATE) THEN COALESCE(TMP.RESARCIDO, 0) ELSE 0 END) T_RESARCIDO
          FROM (
/* TITULOS RESARCIDOS */
SELECT A.CHAVE,
       0 COMPENSADO,
       /* What the receivable received up to the base date. */
       CASE WHEN TR.CODIGO_INDICE = A.MOEDA_NACIONAL
            THEN COALESCE(RB.RECEBIDO, 0.00)
            ELSE ROUND(COALESCE(RB.RECEBIDO, 0.00)
                 * CASE WHEN COALESCE(TR.VALOR_FECHAMENTO_CAMBIO, 0) = 0
                        THEN VORTA_FIN.VALOR_INDICE(TR.CODIGO_INDICE, TR.DATA_EMISSAO)
                        ELSE TR.VALOR_FECHAMENTO_CAMBIO END, 2)
       END RESARCIDO,
       TR.DATA_EMISSAO DATA_DOC
  FROM ADVX A
  JOIN VORTA_FIN.ADIANTAMENTO_FORNECEDOR AF ON AF.SEQUENCIAL_TITULO_PAGAR = A.CHAVE
  JOIN VORTA_FIN.ADIANTAMENTO_RESARCIMENTO AR ON AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR
  JOIN VORTA_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = AR.SEQUENCIAL_TITULO_RECEBER
  LEFT JOIN (SELECT B.SEQUENCIAL_TITULO_RECEBER, SUM(B.VALOR_BAIXA) RECEBIDO
               FROM VORTA_FIN.BAIXA_TITULO_RECEBER B
              WHERE B.DATA_BAIXA <= CAST(:DATA_BASE AS DATE)
              GROUP BY B.SEQUENCIAL_TITULO_RECEBER) RB ON RB.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER
 /* Here a record that went to a trip leaves out only itself. */
 WHERE NOT EXISTS (SELECT 1
                     FROM VORTA_VEN.ADIANTAMENTO_VIAGEM AV
                    WHERE AV.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR)
UNION ALL
/* COMPENSADOS */
SELECT A.CHAVE,
       CASE WHEN A.EM_REAIS = 1 THEN VN.VALOR_PAGO ELSE ROUND(VN.VALOR_PAGO * A.TAXA, 2) END COMPENSADO,
       0 RESARCIDO,
       NE.DATA_ENTRADA DATA_DOC
  FROM ADVX A
  JOIN VORTA_MAT.VENCIMENTOS_NOTA VN ON VN.SEQUENCIAL_TITULO_PAGAR = A.CHAVE
  JOIN VORTA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = VN.SEQUENCIAL_NOTA_ENTRADA
 WHERE A.VIAGEM <> 1
UNION ALL
/* COMPENSADOS COM OUTRO TITULO DE ADIANTAMENTO */
/* One row per group of payments of the advance. Every record of the advance
   meets the same payments, so a group's amount is taken once; the records add
   up the amount the group is held against (the title's value for a record
   without one, or for an advance without records). An advance with a
   reimbursement never comes here, so nothing reimbursed counts against it. */
SELECT A.CHAVE,
       PG.COMPENSADO,
       0 RESARCIDO,
       PG.DATA_DOC
  FROM ADVX A
  JOIN (SELECT PTA.SEQUENCIAL_TITULO_ADIANTAMENTO,
               TPA.NUMERO_TITULO NUMERO_TITULO_PAGO,
               TRTP.DATA DATA_DOC,
               TPA.VALOR VALOR_DOC,
               MIN(TPA.SEQUENCIAL_TITULO_PAGAR) DOC_CHAVE1,
               MIN(PTA.ID_TRANSACAO_TITULO_PAGAR) DOC_CHAVE2,
               SUM(PTA.VALOR_PAGO) COMPENSADO,
               SUM(COALESCE(PTA.VALOR_PAGO, 0)) PAGO
          FROM VORTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO PTA
          JOIN VORTA_FIN.TITULO_PAGAR TPA ON TPA.SEQUENCIAL_TITULO_PAGAR = PTA.SEQUENCIAL_TITULO_PAGAR
          JOIN VORTA_FIN.TRANSACAO_TITULO_PAGAR TRTP ON TRTP.ID_TRANSACAO_TITULO_PAGAR = PTA.ID_TRANSACAO_TITULO_PAGAR
         GROUP BY PTA.SEQUENCIAL_TITULO_ADIANTAMENTO, TPA.NUMERO_TITULO, TPA.DATA_BAIXA, TRTP.DATA, TPA.VALOR) PG
    ON PG.SEQUENCIAL_TITULO_ADIANTAMENTO = A.CHAVE
 WHERE A.AFX_CHAVE IS NOT NULL
   AND A.VIAGEM <> 1
   AND COALESCE(A.RESSARCIDO, 0) = 0
   AND COALESCE(A.VNT_VALOR_PAGO, 0) + PG.PAGO
       <= CASE WHEN A.EM_REAIS = 1
               THEN COALESCE(A.TOTAL_ADIANTAMENTO, 0)
                    + (COALESCE(A.REGISTROS, 1) - COALESCE(A.REGISTROS_COM_VALOR, 0)) * A.VALOR
               ELSE ROUND((COALESCE(A.TOTAL_ADIANTAMENTO, 0)
                           + (COALESCE(A.REGISTROS, 1) - COALESCE(A.REGISTROS_COM_VALOR, 0)) * A.VALOR) * A.TAXA, 2)
          END
UNION ALL
/* COMPENSADO COM OCORRENCIA */
SELECT A.CHAVE,
       A.VALOR_ADIANTAMENTO - COALESCE(A.CMP_VALOR, 0) - COALESCE(A.VNT_VALOR_PAGO, 0) COMPENSADO,
       0 RESARCIDO,
       TO_DATE(REPLACE(HO.COMPLEMENTO, '.', ''), 'DD/MM/YYYY') DATA_DOC
  FROM ADVX A
  JOIN VORTA_FIN.HISTORICO_OCORRENCIA HO ON HO.SEQUENCIAL_TITULO_PAGAR = A.CHAVE
                                        AND HO.ID_OCORRENCIA_PAGAR = A.OCORRENCIA_ADIANTAMENTO
 WHERE A.VIAGEM <> 1
UNION ALL
/* COMPENSADOS COM UMA NOTA */
SELECT A.CHAVE,
       CASE WHEN A.EM_REAIS = 1
            THEN CASE WHEN NE.VALOR_TOTAL > A.VALOR THEN A.VALOR ELSE NE.VALOR_TOTAL END
            ELSE ROUND(CASE WHEN NE.VALOR_TOTAL > A.VALOR THEN A.VALOR ELSE NE.VALOR_TOTAL END * A.TAXA, 2)
       END COMPENSADO,
       0 RESARCIDO,
       NE.DATA_EMISSAO DATA_DOC
  FROM ADVX A
  JOIN VORTA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = A.SEQUENCIAL_NOTA_ENTRADA
 /* An advance with records, once however many records it has. */
 WHERE A.AFX_CHAVE IS NOT NULL
   AND NOT EXISTS (SELECT 1
                     FROM VORTA_MAT.VENCIMENTOS_NOTA VNX
                    WHERE VNX.SEQUENCIAL_TITULO_PAGAR = A.CHAVE)
   AND A.VIAGEM <> 1
               ) TMP
         GROUP BY TMP.CHAVE) M ON M.CHAVE = A.CHAVE
  /* The purchase orders the advance's records name, as year/number in order. */
  LEFT JOIN (SELECT OCL.SEQUENCIAL_TITULO_PAGAR,
                    LISTAGG(CAST(OCL.ANO_ORDEM_COMPRA AS VARCHAR(20)) || '/' || CAST(OCL.NUMERO_ORDEM_COMPRA AS VARCHAR(20)), ', ')
                      WITHIN GROUP (ORDER BY OCL.ANO_ORDEM_COMPRA, OCL.NUMERO_ORDEM_COMPRA) ORDEM_COMPRA,
                    /* Their sales order when they name one; none when they name several. */
                    CASE WHEN MIN(OCL.ID_ORDEM_VENDA) = MAX(OCL.ID_ORDEM_VENDA) THEN MIN(OCL.ID_ORDEM_VENDA) END ID_ORDEM_VENDA
               FROM (SELECT DISTINCT AFO.SEQUENCIAL_TITULO_PAGAR, OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA, OC.ID_ORDEM_VENDA
                       FROM VORTA_FIN.ADIANTAMENTO_FORNECEDOR AFO
                       JOIN VORTA_MAT.ORDEM_COMPRA OC ON OC.ANO_ORDEM_COMPRA = AFO.ANO_ORDEM_COMPRA
                                                    AND OC.NUMERO_ORDEM_COMPRA = AFO.NUMERO_ORDEM_COMPRA) OCL
              GROUP BY OCL.SEQUENCIAL_TITULO_PAGAR) OCA ON OCA.SEQUENCIAL_TITULO_PAGAR = A.CHAVE
 WHERE M.CHAVE IS NOT NULL OR A.ABERTO <> 0) TMP2
 WHERE ((CAST(:PENDENTE AS VARCHAR(1)) = 'S'
         AND TMP2.T_COMPENSADO + TMP2.T_RESARCIDO < TMP2.VALOR_ADIANTAMENTO)
     OR (CAST(:COMPENSADO AS VARCHAR(1)) = 'S'
         AND TMP2.T_COMPENSADO + TMP2.T_RESARCIDO >= TMP2.VALOR_ADIANTAMENTO))) TMP3
 ORDER BY /*ORDEM_NUMERICA(I)*/ TMP3.K_FORNECEDOR, /*ORDEM_NUMERICA(F)*/
          /*ORDEM_ALFABETICA(I)*/ TMP3.RAZAO_SOCIAL, TMP3.K_FORNECEDOR, /*ORDEM_ALFABETICA(F)*/
          TMP3.K_EMPRESA, TMP3.DATA, TMP3.NUMERO_TITULO, TMP3.CHAVE
