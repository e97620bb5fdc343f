-- Error texts turned into messages for the user, and the accounting
-- inconsistency package.

-- Real errors of this database, caught and translated.
DO $$
DECLARE texto text; msg text;
BEGIN
  BEGIN
    INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Duplicada');
  EXCEPTION WHEN others THEN texto := SQLERRM;
  END;
  msg := vorta.pkg_erro__mensagem_erro('ERROR:  ' || texto);
  ASSERT msg = 'Registro já cadastrado (restrição empresa_pkey). Verifique os dados informados.', msg;
  RAISE NOTICE 'PASS: mensagem_erro: unique violation names the constraint';
END $$;

DO $$
DECLARE texto text; msg text;
BEGIN
  BEGIN
    INSERT INTO vorta_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor)
    VALUES (999999, 888888, 1, 1);
  EXCEPTION WHEN others THEN texto := SQLERRM;
  END;
  msg := vorta.pkg_erro__mensagem_erro(texto);
  ASSERT msg LIKE 'O registro de adiantamento_fornecedor faz referência a um cadastro inexistente.%', msg;
  BEGIN
    DELETE FROM vorta_mat.fornecedor WHERE codigo_fornecedor = 1;
  EXCEPTION WHEN others THEN texto := SQLERRM;
  END;
  msg := vorta.pkg_erro__mensagem_erro(texto);
  ASSERT msg LIKE 'O registro de fornecedor não pode ser excluído%', msg;
  RAISE NOTICE 'PASS: mensagem_erro: foreign keys on insert and on delete';
END $$;

DO $$
DECLARE texto text; msg text;
BEGIN
  BEGIN
    PERFORM 1 / (SELECT count(*) FROM vorta_fis.empresa WHERE codigo_empresa < 0);
  EXCEPTION WHEN others THEN texto := SQLERRM;
  END;
  -- as the client library reports it, with its own suffix
  msg := vorta.pkg_erro__mensagem_erro('ERROR:  ' || texto || E'\n(22012) QPSQL: Unable to create query');
  ASSERT msg = 'Divisão por zero no cálculo. Verifique os valores informados.', msg;
  RAISE NOTICE 'PASS: mensagem_erro: division by zero';
END $$;

DO $$
DECLARE texto text; msg text;
BEGIN
  BEGIN
    PERFORM count(*) FROM pg_authid;
  EXCEPTION WHEN others THEN texto := SQLERRM;
  END;
  msg := vorta.pkg_erro__mensagem_erro(texto);
  ASSERT msg = 'Usuário sem permissão de acesso ao objeto pg_authid. Solicite a liberação ao administrador do sistema.', msg;
  ASSERT vorta.pkg_erro__mensagem_erro('ORA-01031: insufficient privileges') LIKE 'Usuário sem permissão para executar%';
  RAISE NOTICE 'PASS: mensagem_erro: permission denied';
END $$;

DO $$
DECLARE texto text; msg text; entrada text;
BEGIN
  -- A compensation date kept with dots, read the way the report reads it,
  -- and other conversions that fail.
  FOREACH entrada IN ARRAY ARRAY['32.13.2026', 'ab/03/2026', '31/02/2026', '15032026'] LOOP
    texto := NULL;
    BEGIN
      PERFORM pg_catalog.to_date(replace(entrada, '.', ''), 'DD/MM/YYYY');
    EXCEPTION WHEN others THEN texto := SQLERRM;
    END;
    msg := vorta.pkg_erro__mensagem_erro(texto);
    ASSERT msg = 'Data inválida. Informe a data no formato DD/MM/AAAA.', format('%s: %s -> %s', entrada, texto, msg);
  END LOOP;
  BEGIN
    PERFORM '2026-13-45'::date;
  EXCEPTION WHEN others THEN texto := SQLERRM;
  END;
  ASSERT vorta.pkg_erro__mensagem_erro(texto) LIKE 'Data inválida%', texto;
  ASSERT vorta.pkg_erro__mensagem_erro('ORA-01843: not a valid month') LIKE 'Data inválida%';
  RAISE NOTICE 'PASS: mensagem_erro: date conversion failures';
END $$;

DO $$
BEGIN
  ASSERT vorta.pkg_erro__mensagem_erro('ERROR:  DIVISION BY ZERO') LIKE 'Divisão por zero%', 'case-insensitive';
  ASSERT vorta.pkg_erro__mensagem_erro('Falha desconhecida no processamento') = 'Falha desconhecida no processamento',
         'unknown text passes unchanged';
  ASSERT vorta.pkg_erro__mensagem_erro(E'linha 1\nlinha 2') = E'linha 1\nlinha 2', 'line breaks kept';
  ASSERT vorta.pkg_erro__mensagem_erro('') = '', 'empty text';
  ASSERT vorta.pkg_erro__mensagem_erro(NULL) IS NULL, 'no text';
  ASSERT vorta.pkg_erro__mensagem_erro('null value in column "valor" of relation "titulo_pagar" violates not-null constraint')
         = 'Campo obrigatório não informado: valor.';
  RAISE NOTICE 'PASS: mensagem_erro: unknown, empty and NULL texts';
END $$;

DO $$
DECLARE msg text;
BEGIN
  -- The statement of the exception dialog, with its parameter.
  SELECT vorta.pkg_erro__mensagem_erro('ERROR:  division by zero') mensagem INTO msg FROM dual;
  ASSERT msg LIKE 'Divisão por zero%';
  RAISE NOTICE 'PASS: mensagem_erro through DUAL';
END $$;

-- A failing posting leaves its inconsistencies pending although its
-- transaction rolls back; grava records them, zera forgets them.
DELETE FROM vorta_fis.inconsistencia_contabilizacao;
SELECT vorta_fis.pkg_inconsistencia_contabil__zera_inconsistencia();
DO $$
DECLARE texto text;
BEGIN
  BEGIN
    PERFORM vorta_fis.contabiliza_teste(2, 1026, 'ADIANTAMENTO', 'AD-1026',
              ARRAY['Conta contábil do fornecedor 6 não cadastrada', 'Centro de custo 2.01 inativo em 03/2026']);
  EXCEPTION WHEN others THEN texto := SQLERRM;
  END;
  ASSERT texto LIKE '%CTB_ONLINE%', texto;
  ASSERT position('CTB_ONLINE' IN texto) > 0, 'marker in capitals';
  RAISE NOTICE 'PASS: a failing posting raises an error marked CTB_ONLINE';
END $$;

SELECT vorta_fis.pkg_inconsistencia_contabil__grava_inconsistencia();
DO $$
DECLARE r record; n int := 0;
BEGIN
  FOR r IN SELECT * FROM vorta_fis.inconsistencia_contabilizacao ORDER BY descricao_erro LOOP
    n := n + 1;
    ASSERT r.codigo_empresa = 2 AND r.chave = 1026 AND r.especie = 'ADIANTAMENTO' AND r.documento = 'AD-1026'
           AND r.data IS NOT NULL, format('%s', r);
  END LOOP;
  ASSERT n = 2, format('%s rows', n);
  ASSERT (SELECT string_agg(descricao_erro, '|' ORDER BY descricao_erro) FROM vorta_fis.inconsistencia_contabilizacao)
         = 'Centro de custo 2.01 inativo em 03/2026|Conta contábil do fornecedor 6 não cadastrada';
  RAISE NOTICE 'PASS: grava_inconsistencia records the pending inconsistencies';
END $$;

-- The plug-in's clean-up: zera, then delete every row of the table.
SELECT vorta_fis.pkg_inconsistencia_contabil__zera_inconsistencia();
DELETE FROM VORTA_FIS.INCONSISTENCIA_CONTABILIZACAO;
SELECT vorta_fis.pkg_inconsistencia_contabil__grava_inconsistencia();
DO $$
BEGIN
  ASSERT (SELECT count(*) FROM vorta_fis.inconsistencia_contabilizacao) = 0, 'nothing pending after zera';
  RAISE NOTICE 'PASS: zera_inconsistencia empties the pending list';
END $$;

DO $$
DECLARE texto text;
BEGIN
  BEGIN
    PERFORM vorta_fis.contabiliza_teste(1, 5, 'NF', '5', ARRAY[]::varchar[]);
  EXCEPTION WHEN others THEN texto := SQLERRM;
  END;
  ASSERT texto LIKE '%CTB_ONLINE%', texto;
  PERFORM vorta_fis.pkg_inconsistencia_contabil__grava_inconsistencia();
  ASSERT (SELECT count(*) FROM vorta_fis.inconsistencia_contabilizacao) = 0, 'nothing recorded';
  RAISE NOTICE 'PASS: a posting that fails without inconsistencies records none';
END $$;

DO $$
BEGIN
  PERFORM vorta_fis.pkg_inconsistencia_contabil__adiciona_inconsistencia(3, '2026-05-01', 10, 'NF', '10', 'Histórico padrão inexistente');
  PERFORM vorta_fis.pkg_inconsistencia_contabil__grava_inconsistencia();
  ASSERT (SELECT count(*) FROM vorta_fis.inconsistencia_contabilizacao WHERE chave = 10) = 1;
  PERFORM vorta_fis.pkg_inconsistencia_contabil__zera_inconsistencia();
  DELETE FROM vorta_fis.inconsistencia_contabilizacao;
  RAISE NOTICE 'PASS: adiciona_inconsistencia adds to the pending list';
END $$;

DO $$ BEGIN RAISE NOTICE 'PASS: 30_errors.sql ran to the end'; END $$;
