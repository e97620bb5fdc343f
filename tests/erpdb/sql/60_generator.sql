-- What the generator wrote (keys above the demo's): every movement kind,
-- consistent references, realistic spread.

CREATE TEMP VIEW gerados AS
SELECT tp.* FROM vorta_fin.titulo_pagar tp WHERE tp.origem = 'A' AND tp.sequencial_titulo_pagar > 2008;

DO $$
DECLARE faltam text;
BEGIN
  SELECT string_agg(nome, ', ') INTO faltam FROM (VALUES
    ('reimbursed', EXISTS (SELECT 1 FROM gerados tp JOIN vorta_fin.adiantamento_fornecedor af USING (sequencial_titulo_pagar)
                             JOIN vorta_fin.adiantamento_resarcimento ar USING (id_adiantamento_fornecedor)
                             JOIN vorta_fin.baixa_titulo_receber b USING (sequencial_titulo_receber))),
    ('reimbursement not yet received', EXISTS (SELECT 1 FROM gerados tp JOIN vorta_fin.adiantamento_fornecedor af USING (sequencial_titulo_pagar)
                             JOIN vorta_fin.adiantamento_resarcimento ar USING (id_adiantamento_fornecedor)
                            WHERE NOT EXISTS (SELECT 1 FROM vorta_fin.baixa_titulo_receber b
                                               WHERE b.sequencial_titulo_receber = ar.sequencial_titulo_receber))),
    ('instalments', EXISTS (SELECT 1 FROM gerados tp JOIN vorta_mat.vencimentos_nota vn USING (sequencial_titulo_pagar))),
    ('other payables', EXISTS (SELECT 1 FROM gerados tp JOIN vorta_fin.pagamento_tit_com_adiantamento p
                                  ON p.sequencial_titulo_adiantamento = tp.sequencial_titulo_pagar
                                JOIN vorta_fin.transacao_titulo_pagar USING (id_transacao_titulo_pagar))),
    ('occurrence', EXISTS (SELECT 1 FROM gerados tp JOIN vorta_fin.historico_ocorrencia ho USING (sequencial_titulo_pagar)
                             JOIN vorta_fin.parametros pr ON pr.codigo_empresa = tp.codigo_empresa
                                                         AND pr.ocorrencia_adiantamento = ho.id_ocorrencia_pagar)),
    ('single invoice', EXISTS (SELECT 1 FROM gerados tp JOIN vorta_mat.nota_entrada ne USING (sequencial_nota_entrada))),
    ('open', EXISTS (SELECT 1 FROM gerados tp
                      WHERE sequencial_nota_entrada IS NULL
                        AND NOT EXISTS (SELECT 1 FROM vorta_mat.vencimentos_nota vn WHERE vn.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
                        AND NOT EXISTS (SELECT 1 FROM vorta_fin.pagamento_tit_com_adiantamento p WHERE p.sequencial_titulo_adiantamento = tp.sequencial_titulo_pagar)
                        AND NOT EXISTS (SELECT 1 FROM vorta_fin.historico_ocorrencia ho WHERE ho.sequencial_titulo_pagar = tp.sequencial_titulo_pagar))),
    ('receivable and other payable', EXISTS (SELECT 1 FROM gerados tp JOIN vorta_fin.adiantamento_fornecedor af USING (sequencial_titulo_pagar)
                             JOIN vorta_fin.adiantamento_resarcimento ar USING (id_adiantamento_fornecedor)
                             JOIN vorta_fin.pagamento_tit_com_adiantamento p ON p.sequencial_titulo_adiantamento = tp.sequencial_titulo_pagar)),
    ('travel', EXISTS (SELECT 1 FROM gerados tp JOIN vorta_fin.adiantamento_fornecedor af USING (sequencial_titulo_pagar)
                         JOIN vorta_ven.adiantamento_viagem USING (id_adiantamento_fornecedor))),
    ('rejected', EXISTS (SELECT 1 FROM gerados WHERE situacao_aprovacao = 'R')),
    ('write-off N/1', EXISTS (SELECT 1 FROM gerados JOIN vorta_fin.tipo_baixa tb USING (codigo_tipo_baixa) WHERE tb.tipo = 'N' AND tb.pagar = 1)),
    ('no cost line', EXISTS (SELECT 1 FROM gerados tp WHERE NOT EXISTS (SELECT 1 FROM vorta_fin.custo_titulo_pagar c
                                                                        WHERE c.sequencial_titulo_pagar = tp.sequencial_titulo_pagar))),
    ('dollar with rate', EXISTS (SELECT 1 FROM gerados WHERE codigo_indice = 2 AND valor_fechamento_cambio > 0)),
    ('dollar without rate', EXISTS (SELECT 1 FROM gerados WHERE codigo_indice = 2 AND valor_fechamento_cambio = 0)),
    ('company not permitted', EXISTS (SELECT 1 FROM gerados WHERE codigo_empresa NOT IN (SELECT codigo_empresa FROM vorta.empresas_permitidas))),
    ('purchase and sales order', EXISTS (SELECT 1 FROM gerados tp JOIN vorta_fin.adiantamento_fornecedor af USING (sequencial_titulo_pagar)
                             JOIN vorta_mat.ordem_compra oc USING (ano_ordem_compra, numero_ordem_compra)
                             JOIN vorta_ven.ordem_venda USING (id_ordem_venda))),
    ('supplier without CNPJ', EXISTS (SELECT 1 FROM vorta_mat.fornecedor WHERE codigo_fornecedor > 13 AND cgc IS NULL AND cgc_matriz IS NULL)),
    ('suppliers sharing a CGC', EXISTS (SELECT cgc FROM vorta_mat.fornecedor WHERE codigo_fornecedor > 13 GROUP BY cgc HAVING count(*) > 1 AND cgc IS NOT NULL)),
    ('branches sharing a head office', EXISTS (SELECT cgc_matriz FROM vorta_mat.fornecedor WHERE codigo_fornecedor > 13 GROUP BY cgc_matriz HAVING count(*) > 2))
  ) AS t(nome, ha) WHERE NOT ha;
  ASSERT faltam IS NULL, 'generator wrote no: ' || faltam;
  RAISE NOTICE 'PASS: generated advances cover every movement kind and special case';
END $$;

DO $$
DECLARE orfaos text;
BEGIN
  -- The generator skips the key checks while it writes; nothing may dangle.
  SELECT string_agg(nome, ', ') INTO orfaos FROM (VALUES
    ('titulo_pagar.fornecedor', EXISTS (SELECT 1 FROM vorta_fin.titulo_pagar t LEFT JOIN vorta_mat.fornecedor f USING (codigo_fornecedor) WHERE f.codigo_fornecedor IS NULL)),
    ('titulo_pagar.empresa', EXISTS (SELECT 1 FROM vorta_fin.titulo_pagar t LEFT JOIN vorta_fis.empresa e USING (codigo_empresa) WHERE e.codigo_empresa IS NULL)),
    ('titulo_pagar.nota', EXISTS (SELECT 1 FROM vorta_fin.titulo_pagar t LEFT JOIN vorta_mat.nota_entrada n USING (sequencial_nota_entrada)
                                  WHERE t.sequencial_nota_entrada IS NOT NULL AND n.sequencial_nota_entrada IS NULL)),
    ('adiantamento.titulo', EXISTS (SELECT 1 FROM vorta_fin.adiantamento_fornecedor a LEFT JOIN vorta_fin.titulo_pagar t USING (sequencial_titulo_pagar) WHERE t.sequencial_titulo_pagar IS NULL)),
    ('adiantamento.ordem', EXISTS (SELECT 1 FROM vorta_fin.adiantamento_fornecedor a LEFT JOIN vorta_mat.ordem_compra o USING (ano_ordem_compra, numero_ordem_compra)
                                  WHERE a.numero_ordem_compra IS NOT NULL AND o.numero_ordem_compra IS NULL)),
    ('ordem_compra.venda', EXISTS (SELECT 1 FROM vorta_mat.ordem_compra o LEFT JOIN vorta_ven.ordem_venda v USING (id_ordem_venda)
                                  WHERE o.id_ordem_venda IS NOT NULL AND v.id_ordem_venda IS NULL)),
    ('custo.titulo', EXISTS (SELECT 1 FROM vorta_fin.custo_titulo_pagar c LEFT JOIN vorta_fin.titulo_pagar t USING (sequencial_titulo_pagar) WHERE t.sequencial_titulo_pagar IS NULL)),
    ('vencimento.nota', EXISTS (SELECT 1 FROM vorta_mat.vencimentos_nota v LEFT JOIN vorta_mat.nota_entrada n USING (sequencial_nota_entrada) WHERE n.sequencial_nota_entrada IS NULL)),
    ('vencimento.titulo', EXISTS (SELECT 1 FROM vorta_mat.vencimentos_nota v LEFT JOIN vorta_fin.titulo_pagar t USING (sequencial_titulo_pagar)
                                  WHERE v.sequencial_titulo_pagar IS NOT NULL AND t.sequencial_titulo_pagar IS NULL)),
    ('resarcimento', EXISTS (SELECT 1 FROM vorta_fin.adiantamento_resarcimento r
                               LEFT JOIN vorta_fin.adiantamento_fornecedor a USING (id_adiantamento_fornecedor)
                               LEFT JOIN vorta_fin.titulo_receber t USING (sequencial_titulo_receber)
                              WHERE a.id_adiantamento_fornecedor IS NULL OR t.sequencial_titulo_receber IS NULL)),
    ('baixa.receber', EXISTS (SELECT 1 FROM vorta_fin.baixa_titulo_receber b LEFT JOIN vorta_fin.titulo_receber t USING (sequencial_titulo_receber) WHERE t.sequencial_titulo_receber IS NULL)),
    ('pagamento', EXISTS (SELECT 1 FROM vorta_fin.pagamento_tit_com_adiantamento p
                            LEFT JOIN vorta_fin.titulo_pagar a ON a.sequencial_titulo_pagar = p.sequencial_titulo_adiantamento
                            LEFT JOIN vorta_fin.titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
                            LEFT JOIN vorta_fin.transacao_titulo_pagar x ON x.id_transacao_titulo_pagar = p.id_transacao_titulo_pagar
                           WHERE a.sequencial_titulo_pagar IS NULL OR t.sequencial_titulo_pagar IS NULL OR x.id_transacao_titulo_pagar IS NULL)),
    ('ocorrencia', EXISTS (SELECT 1 FROM vorta_fin.historico_ocorrencia h LEFT JOIN vorta_fin.titulo_pagar t USING (sequencial_titulo_pagar)
                             LEFT JOIN vorta_fin.ocorrencia_pagar o USING (id_ocorrencia_pagar)
                            WHERE t.sequencial_titulo_pagar IS NULL OR o.id_ocorrencia_pagar IS NULL)),
    ('viagem', EXISTS (SELECT 1 FROM vorta_ven.adiantamento_viagem v LEFT JOIN vorta_fin.adiantamento_fornecedor a USING (id_adiantamento_fornecedor) WHERE a.id_adiantamento_fornecedor IS NULL))
  ) AS t(nome, ha) WHERE ha;
  ASSERT orfaos IS NULL, 'dangling references: ' || orfaos;
  RAISE NOTICE 'PASS: generated rows reference only existing rows';
END $$;

DO $$
BEGIN
  ASSERT NOT EXISTS (SELECT 1 FROM vorta_fin.historico_ocorrencia ho JOIN vorta_fin.parametros pr
                        ON pr.ocorrencia_adiantamento = ho.id_ocorrencia_pagar
                      WHERE to_char(to_date(ho.complemento, 'DD.MM.YYYY'), 'DD.MM.YYYY') IS DISTINCT FROM ho.complemento),
         'dotted dates';
  -- consumption never exceeds the advance by construction
  ASSERT NOT EXISTS (SELECT 1 FROM gerados tp
                      WHERE coalesce((SELECT sum(valor_pago) FROM vorta_mat.vencimentos_nota vn WHERE vn.sequencial_titulo_pagar = tp.sequencial_titulo_pagar), 0)
                          + vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(tp.sequencial_titulo_pagar, '2030-01-01')
                          + (SELECT sum(vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(af.id_adiantamento_fornecedor, '2030-01-01'))
                               FROM vorta_fin.adiantamento_fornecedor af WHERE af.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
                          > tp.valor), 'consumed more than advanced';
  ASSERT (SELECT min(data_baixa) >= '2025-01-01' AND max(data_baixa) <= '2026-12-01' FROM gerados), 'paid in 2025 and 2026';
  ASSERT (SELECT count(DISTINCT date_trunc('month', data_baixa)) FROM gerados) >= 12, 'spread over the months';
  ASSERT NOT EXISTS (SELECT 1 FROM gerados WHERE valor <> round(valor, 2) OR valor <= 0), 'amounts';
  ASSERT nextval('vorta_fin.seq_titulo_pagar') > (SELECT max(sequencial_titulo_pagar) FROM vorta_fin.titulo_pagar),
         'key generator after the generated keys';
  ASSERT (SELECT count(*) FROM vorta.empresas_permitidas) = 5, 'two more companies for the login';
  RAISE NOTICE 'PASS: generated data is plausible';
END $$;

DO $$ BEGIN RAISE NOTICE 'PASS: 60_generator.sql ran to the end'; END $$;
