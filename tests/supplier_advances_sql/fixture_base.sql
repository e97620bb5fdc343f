-- Master data of the statement tests. Codes in the 9xx range so that the
-- demo's companies and suppliers never mix in; the demo's financial rows are
-- removed by fixture_reset.sql before each case.

INSERT INTO vorta_fin.indice (codigo_indice, descricao, simbolo) VALUES
  (91, 'REAL (TESTE)', 'R$'),
  (92, 'DOLAR (TESTE)', 'US$');
-- The dollar is quoted 5.00 from January and 5.50 from July 2024.
INSERT INTO vorta_fin.cotacao_indice (codigo_indice, data, valor) VALUES
  (92, '2024-01-01', 5.00),
  (92, '2024-07-01', 5.50);
INSERT INTO vorta.config_vorta (id_config_vorta, moeda_nacional) VALUES (1, 91)
  ON CONFLICT (id_config_vorta) DO UPDATE SET moeda_nacional = EXCLUDED.moeda_nacional;

INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES
  (901, 'EMPRESA TESTE UM'),
  (902, 'EMPRESA TESTE DOIS'),
  (903, 'EMPRESA SEM PERMISSAO');
DELETE FROM vorta.usuario_empresa WHERE usuario = upper(session_user::text);
INSERT INTO vorta.usuario_empresa (usuario, codigo_empresa) VALUES
  (upper(session_user::text), 901),
  (upper(session_user::text), 902);

-- 9001 and 9002 are named against their codes' order. 9003 shares 9001's
-- CGC, 9004 its head office (CGC_MATRIZ); 9005 has neither; 9006 is
-- unrelated; 9007 has only a head office of its own.
INSERT INTO vorta_mat.fornecedor (codigo_fornecedor, razao_social, cgc, cgc_matriz) VALUES
  (9001, 'ZULU INSUMOS',       '11.111.111/0001-11', '11.111.111/0001-11'),
  (9002, 'ALFA GRAOS',         '22.222.222/0001-22', NULL),
  (9003, 'ZULU FILIAL MESMO CGC', '11.111.111/0001-11', NULL),
  (9004, 'ZULU FILIAL NORTE',  '11.111.111/0002-92', '11.111.111/0001-11'),
  (9005, 'SEM CNPJ',           NULL, NULL),
  (9006, 'OUTRO GRUPO',        '33.333.333/0001-33', '33.333.333/0001-33'),
  (9007, 'SO MATRIZ',          NULL, '44.444.444/0001-44');

INSERT INTO vorta_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro) VALUES
  (9001, 'ADIANTAMENTOS DE INSUMOS', 1, 1),
  (9002, 'ADIANTAMENTOS DE FRETE', 1, 1);

INSERT INTO vorta_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo, pagar) VALUES
  (901, 'PAGAMENTO (TESTE)', 'P', 0),
  (902, 'BAIXA SEM PAGAMENTO A PAGAR (TESTE)', 'N', 1),
  (903, 'BAIXA SEM PAGAMENTO (TESTE)', 'N', NULL);

INSERT INTO vorta_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES
  (901, 'COMPENSACAO DE ADIANTAMENTO (TESTE)'),
  (902, 'OUTRA OCORRENCIA (TESTE)');
INSERT INTO vorta_fin.parametros (codigo_empresa, ocorrencia_adiantamento) VALUES
  (901, 901),
  (902, 901);

INSERT INTO vorta_ven.ordem_venda (id_ordem_venda, codigo_empresa, numero_referencia_frigorifico) VALUES
  (90001, 901, 'CT-90001');
INSERT INTO vorta_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor, id_ordem_venda) VALUES
  (2024, 9001, 901, 9001, 90001),
  (2024, 9002, 901, 9001, NULL);

-- Helpers that the scenario files call to write one rule's rows tersely.
CREATE SCHEMA teste;

-- An advance payable (ORIGEM 'A', title 'AD-<seq>') with one advance record
-- (id = seq, the title's amount) and one cost line (id = seq).
CREATE FUNCTION teste.adiantamento(
    p_seq numeric, p_valor numeric, p_baixa timestamp,
    p_fornecedor numeric DEFAULT 9001, p_empresa numeric DEFAULT 901,
    p_emissao timestamp DEFAULT NULL, p_indice numeric DEFAULT 91, p_cambio numeric DEFAULT 0,
    p_tipo_baixa numeric DEFAULT 901, p_empenho numeric DEFAULT 9001, p_custo boolean DEFAULT true,
    p_situacao varchar DEFAULT 'A', p_origem varchar DEFAULT 'A', p_nota numeric DEFAULT NULL,
    p_ano_oc numeric DEFAULT NULL, p_numero_oc numeric DEFAULT NULL, p_registro boolean DEFAULT true)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO vorta_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo,
         origem, situacao_aprovacao, data_emissao, data_baixa, valor, codigo_indice, valor_fechamento_cambio,
         sequencial_nota_entrada, codigo_tipo_baixa)
  VALUES (p_seq, p_empresa, p_fornecedor, 'AD-' || p_seq, p_origem, p_situacao,
          coalesce(p_emissao, p_baixa - interval '9 days'), p_baixa, p_valor, p_indice, p_cambio, p_nota, p_tipo_baixa);
  INSERT INTO vorta_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, sequencial_titulo_pagar, codigo_empresa,
         codigo_fornecedor, valor_adiantamento, ano_ordem_compra, numero_ordem_compra)
  SELECT p_seq, p_seq, p_empresa, p_fornecedor, p_valor, p_ano_oc, p_numero_oc WHERE p_registro;
  INSERT INTO vorta_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho)
  SELECT p_seq, p_seq, p_empenho WHERE p_custo;
$$;

-- Another advance record of an advance.
CREATE FUNCTION teste.registro(p_id numeric, p_seq numeric, p_valor numeric,
                               p_ano_oc numeric DEFAULT NULL, p_numero_oc numeric DEFAULT NULL)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO vorta_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, sequencial_titulo_pagar, codigo_empresa,
         codigo_fornecedor, valor_adiantamento, ano_ordem_compra, numero_ordem_compra)
  SELECT p_id, tp.sequencial_titulo_pagar, tp.codigo_empresa, tp.codigo_fornecedor, p_valor, p_ano_oc, p_numero_oc
    FROM vorta_fin.titulo_pagar tp WHERE tp.sequencial_titulo_pagar = p_seq;
$$;

-- An incoming invoice.
CREATE FUNCTION teste.nota(p_seq numeric, p_numero numeric, p_total numeric,
                           p_emissao timestamp, p_entrada timestamp)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO vorta_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada,
         data_emissao, data_entrada, valor_total)
  VALUES (p_seq, 901, 9001, p_numero, p_emissao, p_entrada, p_total);
$$;

-- An instalment of an invoice paid (p_pago) with an advance.
CREATE FUNCTION teste.parcela(p_nota numeric, p_parcela numeric, p_adiantamento numeric, p_pago numeric)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO vorta_mat.vencimentos_nota (sequencial_nota_entrada, parcela, valor, sequencial_titulo_pagar, valor_pago)
  VALUES (p_nota, p_parcela, p_pago, p_adiantamento, p_pago);
$$;

-- A receivable 'RC-<seq>' that reimburses the advance record p_registro.
CREATE FUNCTION teste.ressarcimento(p_seq numeric, p_registro numeric, p_valor numeric, p_emissao timestamp,
                                    p_indice numeric DEFAULT 91, p_cambio numeric DEFAULT 0)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO vorta_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, data_emissao,
         valor, codigo_indice, valor_fechamento_cambio)
  VALUES (p_seq, 901, 'RC-' || p_seq, p_emissao, p_valor, p_indice, p_cambio);
  INSERT INTO vorta_fin.adiantamento_resarcimento (id_adiantamento_resarcimento, id_adiantamento_fornecedor,
         sequencial_titulo_receber)
  VALUES (p_seq, p_registro, p_seq);
$$;

-- A receipt of a receivable.
CREATE FUNCTION teste.recebimento(p_id numeric, p_receber numeric, p_data timestamp, p_valor numeric)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO vorta_fin.baixa_titulo_receber (id_baixa_titulo_receber, sequencial_titulo_receber, data_baixa, valor_baixa)
  VALUES (p_id, p_receber, p_data, p_valor);
$$;

-- A payment transaction dated p_data.
CREATE FUNCTION teste.transacao(p_id numeric, p_data timestamp)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO vorta_fin.transacao_titulo_pagar (id_transacao_titulo_pagar, data) VALUES (p_id, p_data);
$$;

-- A manual payable 'TIT-<seq>' of p_valor (to be paid with advances).
CREATE FUNCTION teste.titulo(p_seq numeric, p_valor numeric, p_baixa timestamp DEFAULT NULL)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO vorta_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo,
         origem, situacao_aprovacao, data_emissao, data_baixa, valor, codigo_indice)
  VALUES (p_seq, 901, 9001, 'TIT-' || p_seq, 'M', 'A', '2024-01-02', p_baixa, p_valor, 91);
$$;

-- Part (p_valor) of payable p_titulo paid with advance p_adiantamento in transaction p_transacao.
CREATE FUNCTION teste.pagamento(p_id numeric, p_adiantamento numeric, p_titulo numeric, p_valor numeric,
                                p_transacao numeric)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO vorta_fin.pagamento_tit_com_adiantamento (id_pagamento_tit_com_adiant, sequencial_titulo_adiantamento,
         sequencial_titulo_pagar, valor_pago, id_transacao_titulo_pagar)
  VALUES (p_id, p_adiantamento, p_titulo, p_valor, p_transacao);
$$;

-- An occurrence recorded on an advance (901 = the advance-compensation kind).
CREATE FUNCTION teste.ocorrencia(p_id numeric, p_adiantamento numeric, p_observacao varchar, p_complemento varchar,
                                 p_ocorrencia numeric DEFAULT 901)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO vorta_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,
         observacao, complemento)
  VALUES (p_id, p_adiantamento, p_ocorrencia, p_observacao, p_complemento);
$$;

-- Marks an advance record as paid for a trip.
CREATE FUNCTION teste.viagem(p_id numeric, p_registro numeric)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO vorta_ven.adiantamento_viagem (id_adiantamento_viagem, id_adiantamento_fornecedor, codigo_empresa)
  VALUES (p_id, p_registro, 901);
$$;
