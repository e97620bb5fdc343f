-- The objects the plug-in's statements name exist with those names, DATE
-- columns keep the time of day, and the login may use everything it needs.

DO $$
DECLARE faltam text;
BEGIN
  SELECT string_agg(c.t || '.' || c.col, ', ') INTO faltam
    FROM (VALUES
      ('vorta.vorta_session', 'name'), ('vorta.vorta_session', 'c_value'), ('vorta.vorta_session', 'n_value'),
      ('vorta.empresas_permitidas', 'codigo_empresa'),
      ('vorta.config_vorta', 'moeda_nacional'),
      ('vorta_fis.empresa', 'codigo_empresa'), ('vorta_fis.empresa', 'razao_social'), ('vorta_fis.empresa', 'logotipo'),
      ('vorta_fis.inconsistencia_contabilizacao', 'codigo_empresa'), ('vorta_fis.inconsistencia_contabilizacao', 'data'),
      ('vorta_fis.inconsistencia_contabilizacao', 'chave'), ('vorta_fis.inconsistencia_contabilizacao', 'especie'),
      ('vorta_fis.inconsistencia_contabilizacao', 'documento'), ('vorta_fis.inconsistencia_contabilizacao', 'descricao_erro'),
      ('vorta_mat.fornecedor', 'codigo_fornecedor'), ('vorta_mat.fornecedor', 'razao_social'),
      ('vorta_mat.fornecedor', 'nome_fantasia'), ('vorta_mat.fornecedor', 'cgc'), ('vorta_mat.fornecedor', 'cgc_matriz'),
      ('vorta_ger.empenho', 'codigo_empenho'), ('vorta_ger.empenho', 'descricao'), ('vorta_ger.empenho', 'ativo'),
      ('vorta_ger.empenho', 'tipo_empenho_financeiro'), ('vorta_ger.empenho', 'codigo_grupo_empenho'),
      ('vorta_ven.ordem_venda', 'id_ordem_venda'), ('vorta_ven.ordem_venda', 'codigo_empresa'),
      ('vorta_ven.ordem_venda', 'numero_referencia_frigorifico'), ('vorta_ven.ordem_venda', 'descricao'),
      ('vorta_mat.ordem_compra', 'ano_ordem_compra'), ('vorta_mat.ordem_compra', 'numero_ordem_compra'),
      ('vorta_mat.ordem_compra', 'codigo_fornecedor'), ('vorta_mat.ordem_compra', 'codigo_empresa'),
      ('vorta_mat.ordem_compra', 'id_ordem_venda'),
      ('vorta_fin.titulo_pagar', 'sequencial_titulo_pagar'), ('vorta_fin.titulo_pagar', 'origem'),
      ('vorta_fin.titulo_pagar', 'situacao_aprovacao'), ('vorta_fin.titulo_pagar', 'codigo_empresa'),
      ('vorta_fin.titulo_pagar', 'codigo_fornecedor'), ('vorta_fin.titulo_pagar', 'data_baixa'),
      ('vorta_fin.titulo_pagar', 'data_emissao'), ('vorta_fin.titulo_pagar', 'valor'),
      ('vorta_fin.titulo_pagar', 'numero_titulo'), ('vorta_fin.titulo_pagar', 'codigo_indice'),
      ('vorta_fin.titulo_pagar', 'valor_fechamento_cambio'), ('vorta_fin.titulo_pagar', 'sequencial_nota_entrada'),
      ('vorta_fin.titulo_pagar', 'codigo_tipo_baixa'),
      ('vorta_fin.adiantamento_fornecedor', 'id_adiantamento_fornecedor'),
      ('vorta_fin.adiantamento_fornecedor', 'sequencial_titulo_pagar'),
      ('vorta_fin.adiantamento_fornecedor', 'valor_adiantamento'),
      ('vorta_fin.adiantamento_fornecedor', 'ano_ordem_compra'), ('vorta_fin.adiantamento_fornecedor', 'numero_ordem_compra'),
      ('vorta_fin.adiantamento_resarcimento', 'id_adiantamento_fornecedor'),
      ('vorta_fin.adiantamento_resarcimento', 'sequencial_titulo_receber'),
      ('vorta_fin.titulo_receber', 'sequencial_titulo_receber'), ('vorta_fin.titulo_receber', 'valor'),
      ('vorta_fin.titulo_receber', 'numero_titulo'), ('vorta_fin.titulo_receber', 'data_emissao'),
      ('vorta_fin.titulo_receber', 'codigo_indice'), ('vorta_fin.titulo_receber', 'valor_fechamento_cambio'),
      ('vorta_fin.pagamento_tit_com_adiantamento', 'sequencial_titulo_adiantamento'),
      ('vorta_fin.pagamento_tit_com_adiantamento', 'sequencial_titulo_pagar'),
      ('vorta_fin.pagamento_tit_com_adiantamento', 'valor_pago'),
      ('vorta_fin.pagamento_tit_com_adiantamento', 'id_transacao_titulo_pagar'),
      ('vorta_fin.transacao_titulo_pagar', 'id_transacao_titulo_pagar'), ('vorta_fin.transacao_titulo_pagar', 'data'),
      ('vorta_fin.historico_ocorrencia', 'sequencial_titulo_pagar'), ('vorta_fin.historico_ocorrencia', 'id_ocorrencia_pagar'),
      ('vorta_fin.historico_ocorrencia', 'observacao'), ('vorta_fin.historico_ocorrencia', 'complemento'),
      ('vorta_fin.parametros', 'codigo_empresa'), ('vorta_fin.parametros', 'ocorrencia_adiantamento'),
      ('vorta_fin.custo_titulo_pagar', 'sequencial_titulo_pagar'), ('vorta_fin.custo_titulo_pagar', 'codigo_empenho'),
      ('vorta_fin.tipo_baixa', 'codigo_tipo_baixa'), ('vorta_fin.tipo_baixa', 'tipo'), ('vorta_fin.tipo_baixa', 'pagar'),
      ('vorta_mat.nota_entrada', 'sequencial_nota_entrada'), ('vorta_mat.nota_entrada', 'nota_entrada'),
      ('vorta_mat.nota_entrada', 'data_entrada'), ('vorta_mat.nota_entrada', 'data_emissao'),
      ('vorta_mat.nota_entrada', 'valor_total'),
      ('vorta_mat.vencimentos_nota', 'sequencial_titulo_pagar'), ('vorta_mat.vencimentos_nota', 'sequencial_nota_entrada'),
      ('vorta_mat.vencimentos_nota', 'valor_pago'),
      ('vorta_ven.adiantamento_viagem', 'id_adiantamento_fornecedor')
    ) AS c(t, col)
   WHERE NOT EXISTS (SELECT 1 FROM information_schema.columns ic
                      WHERE ic.table_schema || '.' || ic.table_name = c.t AND ic.column_name = c.col);
  ASSERT faltam IS NULL, 'missing: ' || faltam;
  RAISE NOTICE 'PASS: every table and column the statements read exists';
END $$;

DO $$
DECLARE errados text;
BEGIN
  SELECT string_agg(table_schema || '.' || table_name || '.' || column_name || ' ' || data_type, ', ') INTO errados
    FROM information_schema.columns
   WHERE table_schema LIKE 'vorta%'
     AND (column_name LIKE 'data%' AND column_name <> 'dados')
     AND (data_type <> 'timestamp without time zone' OR datetime_precision <> 0)
     AND table_name <> 'empresas_permitidas';
  ASSERT errados IS NULL, 'DATE columns: ' || errados;
  RAISE NOTICE 'PASS: DATE columns are timestamp(0) and keep the time of day';
END $$;

DO $$
DECLARE faltam text;
BEGIN
  SELECT string_agg(f, ', ') INTO faltam FROM unnest(ARRAY[
      'vorta.pkg_vorta__set_empresa(numeric)', 'vorta.pkg_vorta__get_empresa()', 'vorta.set_nls_parameters()',
      'vorta.permissao_empresa(numeric)', 'vorta_fin.valor_indice(numeric,timestamp)',
      'vorta_fin.pkg_titulo_receber__valor_aberto(numeric,timestamp)',
      'vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(numeric,timestamp)',
      'vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(numeric,timestamp)',
      'vorta.pkg_erro__mensagem_erro(text)',
      'vorta_fis.pkg_inconsistencia_contabil__grava_inconsistencia()',
      'vorta_fis.pkg_inconsistencia_contabil__zera_inconsistencia()']) AS f
   WHERE to_regprocedure(f) IS NULL OR NOT has_function_privilege(to_regprocedure(f), 'EXECUTE');
  ASSERT faltam IS NULL, 'missing or not executable: ' || faltam;
  RAISE NOTICE 'PASS: every routine exists with its signature and the login may run it';
END $$;

DO $$
DECLARE sem text;
BEGIN
  SELECT string_agg(format('%I.%I', schemaname, tablename), ', ') INTO sem
    FROM pg_tables
   WHERE schemaname IN ('vorta', 'vorta_fin', 'vorta_mat', 'vorta_fis', 'vorta_ger', 'vorta_ven')
     AND NOT (has_table_privilege(format('%I.%I', schemaname, tablename), 'SELECT, INSERT, UPDATE, DELETE'));
  ASSERT sem IS NULL, 'no full access to ' || sem;
  ASSERT has_table_privilege('vorta.empresas_permitidas', 'SELECT');
  ASSERT has_table_privilege('public.dual', 'SELECT');
  ASSERT NOT has_function_privilege('vorta_fis.grava_pendente_autonoma(varchar,numeric,timestamp,numeric,varchar,varchar,varchar)', 'EXECUTE'),
         'the autonomous write is the owner''s';
  ASSERT NOT has_schema_privilege('vorta_interno', 'USAGE'), 'helper schema closed';
  RAISE NOTICE 'PASS: the login reads and writes every ERP table through VORTA_USER';
END $$;

DO $$
BEGIN
  ASSERT pg_has_role('vorta_user', 'USAGE'), 'vorta_app is a member of vorta_user';
  ASSERT NOT (SELECT rolsuper FROM pg_roles WHERE rolname = current_user), 'the login is no superuser';
  RAISE NOTICE 'PASS: the login works through VORTA_USER';
END $$;

-- The lookups of the report form, written as the form writes them.
DO $$
DECLARE n int;
BEGIN
  SELECT count(*) INTO n FROM (
    SELECT razao_social "Razão Social", codigo_fornecedor "Código", cgc "CGC", nome_fantasia "Fantasia"
      FROM VORTA_MAT.Fornecedor
    UNION ALL
    SELECT '< Todos >', 0, '', '' FROM dual) x;
  ASSERT n = (SELECT count(*) + 1 FROM vorta_mat.fornecedor), 'suppliers plus < Todos >';

  SELECT count(*) INTO n FROM (
    SELECT descricao "Descrição", codigo_empenho "Código" FROM VORTA_GER.empenho
     WHERE ativo = 1 AND tipo_empenho_financeiro = 1) x;
  ASSERT n = 4, format('%s active commitments enabled for finance', n);

  SELECT count(*) INTO n FROM (
    SELECT id_ordem_venda "Código", numero_referencia_frigorifico "Contrato", descricao "Descrição"
      FROM vorta_ven.ordem_venda WHERE codigo_empresa = 1 ORDER BY id_ordem_venda DESC) x;
  ASSERT n = 3, format('%s sales orders of company 1', n);

  SELECT count(*) INTO n FROM (
    SELECT DISTINCT NUMERO_ORDEM_COMPRA "Número", ANO_ORDEM_COMPRA "Ano" FROM VORTA_MAT.ORDEM_COMPRA
     WHERE ANO_ORDEM_COMPRA = 2026 AND vorta.permissao_empresa(CODIGO_EMPRESA) = 1) x;
  ASSERT n = 9, format('%s purchase orders of 2026 the login may see', n);

  ASSERT (SELECT RAZAO_SOCIAL FROM VORTA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = '12') = 'Pedro Alves da Silva',
         'a code bound as text';
  ASSERT (SELECT numero_referencia_frigorifico FROM vorta_ven.ordem_venda WHERE id_ordem_venda = '5005'
             AND (codigo_empresa = 1)) IS NULL, 'an order without a contract reference';

  SELECT count(*) INTO n FROM VORTA_MAT.Ordem_Compra
   WHERE (Ano_Ordem_Compra = '0' OR '0' IS NULL OR '0' = '0') AND Numero_Ordem_Compra = '1001';
  ASSERT n = 2, 'number 1001 exists in two years';

  SELECT count(*) INTO n FROM (
    SELECT 0 CODIGO, '<Todas>' RAZAO_SOCIAL FROM dual
    UNION ALL
    SELECT E.CODIGO_EMPRESA, '( ' || E.CODIGO_EMPRESA || ' ) - ' || E.RAZAO_SOCIAL
      FROM VORTA_FIS.EMPRESA E
     WHERE E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM VORTA.EMPRESAS_PERMITIDAS)) x;
  ASSERT n = 4, 'company list: <Todas> and three companies';
  RAISE NOTICE 'PASS: the report form''s lookups run as written';
END $$;

DO $$ BEGIN RAISE NOTICE 'PASS: 40_schema_grants.sql ran to the end'; END $$;
