-- Views and routines of the stand-in ERP database. A package routine
-- OWNER.PACKAGE.ROUTINE of the Oracle original is named owner.package__routine
-- here (two underscores); plain OWNER.ROUTINE keeps its name.

------------------------------------------------------------------------------
-- Server clock and the one-row table DUAL
------------------------------------------------------------------------------

-- Shift applied to the server clock seen through DUAL: the session setting
-- vorta.clock_offset as an interval ('3 hours', '-1 day'); unset or empty = none.
-- Lets tests move the server's clock without touching the machine's.
CREATE FUNCTION vorta.deslocamento_relogio() RETURNS interval
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce(nullif(btrim(current_setting('vorta.clock_offset', true)), '')::interval,
                  interval '0');
$$;

-- Oracle's one-row table. SYSDATE = the server's local date and time of the
-- statement, to the second, moved by vorta.clock_offset.
CREATE VIEW public.dual AS
SELECT 'X'::varchar(1) AS dummy,
       (date_trunc('second', statement_timestamp())::timestamp(0) without time zone
        + vorta.deslocamento_relogio())::timestamp(0) without time zone AS sysdate;

------------------------------------------------------------------------------
-- Oracle's reading of dates
------------------------------------------------------------------------------

-- TO_DATE as Oracle reads it where PostgreSQL's is stricter: Oracle lets the
-- separators of the format be absent from the text ('15032026' read with
-- 'DD/MM/YYYY' is 15 March 2026), PostgreSQL does not. A text without any
-- separator is read with the format's separators removed; everything else
-- goes to PostgreSQL's own to_date unchanged, and a text that is no date
-- still fails. The application login finds this one first on its search path
-- (public before pg_catalog, set below in the grants).
CREATE FUNCTION public.to_date(texto text, formato text) RETURNS date
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN $1 !~ '[^[:alnum:]]' AND $2 ~ '[^[:alnum:]]'
              THEN pg_catalog.to_date($1, regexp_replace($2, '[^[:alnum:]]', '', 'g'))
              ELSE pg_catalog.to_date($1, $2)
         END;
$$;

------------------------------------------------------------------------------
-- Session and company context (package VORTA.PKG_VORTA)
------------------------------------------------------------------------------

-- Makes a company the current one of this database session.
CREATE FUNCTION vorta.pkg_vorta__set_empresa(codigo_empresa numeric) RETURNS void
LANGUAGE sql VOLATILE
AS $$
  SELECT set_config('vorta.empresa', coalesce($1::text, ''), false);
$$;

-- The company last made current in this session; NULL when none was.
CREATE FUNCTION vorta.pkg_vorta__get_empresa() RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT nullif(current_setting('vorta.empresa', true), '')::numeric;
$$;

-- Session language and formats as the ERP's programs expect them: dates read
-- day first (dd/mm/yyyy) and written ISO; Brazilian Portuguese as the
-- application language. Server message language is left alone.
CREATE FUNCTION vorta.set_nls_parameters() RETURNS void
LANGUAGE sql VOLATILE
AS $$
  SELECT set_config('DateStyle', 'ISO, DMY', false);
  SELECT set_config('IntervalStyle', 'postgres', false);
  SELECT set_config('vorta.nls_language', 'BRAZILIAN PORTUGUESE', false);
  SELECT set_config('vorta.nls_territory', 'BRAZIL', false);
$$;

-- The companies the connected login may see. The login is the session user,
-- so SET ROLE does not change the answer.
CREATE VIEW vorta.empresas_permitidas AS
SELECT ue.codigo_empresa
  FROM vorta.usuario_empresa ue
 WHERE ue.usuario = upper(session_user::text);

-- 1 when the connected login may see the company, else 0.
CREATE FUNCTION vorta.permissao_empresa(codigo_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM vorta.empresas_permitidas ep
                            WHERE ep.codigo_empresa = $1)
              THEN 1 ELSE 0 END::numeric;
$$;

------------------------------------------------------------------------------
-- Finance functions
------------------------------------------------------------------------------

-- Value of a currency index on a date: the latest quotation on or before the
-- date (days without a quotation take the previous one); NULL when none.
CREATE FUNCTION vorta_fin.valor_indice(codigo_indice numeric, data timestamp) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT ci.valor
    FROM vorta_fin.cotacao_indice ci
   WHERE ci.codigo_indice = $1
     AND ci.data <= $2
   ORDER BY ci.data DESC
   LIMIT 1;
$$;

-- Open balance of a receivable on a date: its value minus its receipts dated
-- on or before the date. NULL when the receivable does not exist.
CREATE FUNCTION vorta_fin.pkg_titulo_receber__valor_aberto(sequencial_titulo_receber numeric, data timestamp)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT tr.valor - coalesce((SELECT sum(b.valor_baixa)
                                FROM vorta_fin.baixa_titulo_receber b
                               WHERE b.sequencial_titulo_receber = tr.sequencial_titulo_receber
                                 AND b.data_baixa <= $2), 0)
    FROM vorta_fin.titulo_receber tr
   WHERE tr.sequencial_titulo_receber = $1;
$$;

-- Amount of an advance compensated against other payables up to a date: the
-- payments made with the advance (PAGAMENTO_TIT_COM_ADIANTAMENTO) whose
-- payment transaction is dated on or before the date; 0 when none.
CREATE FUNCTION vorta_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(sequencial_titulo_pagar numeric, data timestamp)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce(sum(pta.valor_pago), 0)
    FROM vorta_fin.pagamento_tit_com_adiantamento pta
    JOIN vorta_fin.transacao_titulo_pagar trtp
      ON trtp.id_transacao_titulo_pagar = pta.id_transacao_titulo_pagar
   WHERE pta.sequencial_titulo_adiantamento = $1
     AND trtp.data <= $2;
$$;

-- Amount of an advance record paid back by the supplier up to a date: the
-- receipts, dated on or before the date, of the receivables linked to the
-- record (ADIANTAMENTO_RESARCIMENTO); 0 when none.
CREATE FUNCTION vorta_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(id_adiantamento_fornecedor numeric, data timestamp)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce(sum(b.valor_baixa), 0)
    FROM vorta_fin.adiantamento_resarcimento ar
    JOIN vorta_fin.baixa_titulo_receber b
      ON b.sequencial_titulo_receber = ar.sequencial_titulo_receber
   WHERE ar.id_adiantamento_fornecedor = $1
     AND b.data_baixa <= $2;
$$;

------------------------------------------------------------------------------
-- Error texts (package VORTA.PKG_ERRO)
------------------------------------------------------------------------------

-- The message to show the user for a raw database error text: the message of
-- the first pattern in VORTA.ERRO_MENSAGEM that matches (with %1 replaced by
-- the pattern's first group); a text no pattern knows comes back unchanged.
CREATE FUNCTION vorta.pkg_erro__mensagem_erro(texto text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce(
           (SELECT replace(em.mensagem, '%1',
                           coalesce((regexp_match($1, em.padrao, 'i'))[1], ''))
              FROM vorta.erro_mensagem em
             WHERE $1 ~* em.padrao
             ORDER BY em.ordem, em.id_erro_mensagem
             LIMIT 1),
           $1);
$$;

------------------------------------------------------------------------------
-- Accounting inconsistencies (package VORTA_FIS.PKG_INCONSISTENCIA_CONTABIL)
------------------------------------------------------------------------------

-- Identity of this database session, stable for its whole life (a process id
-- alone may be reused by a later session).
CREATE FUNCTION vorta_fis.sessao_contabil() RETURNS varchar
LANGUAGE sql STABLE
AS $$
  SELECT pg_backend_pid()::text || '@' ||
         coalesce((SELECT to_char(a.backend_start, 'YYYYMMDDHH24MISSUS')
                     FROM pg_stat_activity a WHERE a.pid = pg_backend_pid()), '');
$$;

-- Adds one inconsistency to this session's pending list (what a posting does
-- when it finds a problem).
CREATE FUNCTION vorta_fis.pkg_inconsistencia_contabil__adiciona_inconsistencia(
    codigo_empresa numeric, data timestamp, chave numeric,
    especie varchar, documento varchar, descricao_erro varchar) RETURNS void
LANGUAGE sql VOLATILE
AS $$
  INSERT INTO vorta_fis.inconsistencia_pendente
         (sessao, codigo_empresa, data, chave, especie, documento, descricao_erro)
  VALUES (vorta_fis.sessao_contabil(), $1, $2, $3, $4, $5, $6);
$$;

-- Records this session's pending inconsistencies in
-- VORTA_FIS.INCONSISTENCIA_CONTABILIZACAO, for the user to read.
CREATE FUNCTION vorta_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
LANGUAGE sql VOLATILE
AS $$
  INSERT INTO vorta_fis.inconsistencia_contabilizacao
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT p.codigo_empresa, p.data, p.chave, p.especie, p.documento, p.descricao_erro
    FROM vorta_fis.inconsistencia_pendente p
   WHERE p.sessao = vorta_fis.sessao_contabil()
   ORDER BY p.id_inconsistencia_pendente;
$$;

-- Empties this session's pending list (and drops what sessions that have
-- ended left behind).
CREATE FUNCTION vorta_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
LANGUAGE sql VOLATILE
AS $$
  DELETE FROM vorta_fis.inconsistencia_pendente p
   WHERE p.sessao = vorta_fis.sessao_contabil()
      OR NOT EXISTS (SELECT 1 FROM pg_stat_activity a
                      WHERE a.pid::text = split_part(p.sessao, '@', 1));
$$;

-- Writes pending inconsistencies for a session in a transaction of its own,
-- so they survive the rollback of the failing posting (Oracle's autonomous
-- transaction). Runs as the owner: the loopback connection needs it.
CREATE FUNCTION vorta_fis.grava_pendente_autonoma(
    sessao varchar, codigo_empresa numeric, data timestamp, chave numeric,
    especie varchar, documento varchar, descricao_erro varchar) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  conexao text := format('dbname=%s port=%s user=%s',
                         quote_literal(current_database()),
                         current_setting('port'),
                         quote_literal(current_user::text));
  soquete text := btrim(split_part(current_setting('unix_socket_directories'), ',', 1));
BEGIN
  IF soquete <> '' THEN
    conexao := conexao || format(' host=%s', quote_literal(soquete));
  END IF;
  PERFORM vorta_interno.dblink_exec(conexao, format(
    'INSERT INTO vorta_fis.inconsistencia_pendente '
    '(sessao, codigo_empresa, data, chave, especie, documento, descricao_erro) '
    'VALUES (%L, %L, %L, %L, %L, %L, %L)',
    sessao, codigo_empresa, data, chave, especie, documento, descricao_erro));
END;
$$;
REVOKE ALL ON FUNCTION vorta_fis.grava_pendente_autonoma(varchar, numeric, timestamp, numeric, varchar, varchar, varchar) FROM PUBLIC;

-- A stand-in for the ERP's on-line accounting posting of a document, used to
-- exercise the inconsistency path: it finds the given problems (one pending
-- inconsistency per text in DESCRICOES, kept although the posting fails) and
-- then fails with an error marked CTB_ONLINE, as the real posting does.
-- Runs as the owner so that it may use the autonomous write.
CREATE FUNCTION vorta_fis.contabiliza_teste(codigo_empresa numeric, chave numeric,
                                            especie varchar, documento varchar,
                                            descricoes varchar[]) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  sessao varchar := vorta_fis.sessao_contabil();
  descricao varchar;
BEGIN
  FOREACH descricao IN ARRAY coalesce(descricoes, '{}'::varchar[]) LOOP
    PERFORM vorta_fis.grava_pendente_autonoma(sessao, codigo_empresa,
              date_trunc('second', localtimestamp)::timestamp, chave, especie, documento, descricao);
  END LOOP;
  RAISE EXCEPTION 'CTB_ONLINE: contabilização do documento % (% %) não realizada; % inconsistência(s) encontrada(s).',
    chave, especie, documento, coalesce(array_length(descricoes, 1), 0);
END;
$$;

------------------------------------------------------------------------------
-- Maintenance
------------------------------------------------------------------------------

-- Moves every key generator of the ERP schemas past the highest key in use
-- (after bulk loads that write the keys themselves).
CREATE FUNCTION vorta.ajusta_sequencias() RETURNS void
LANGUAGE plpgsql VOLATILE
AS $$
DECLARE
  r record;
  maior numeric;
BEGIN
  FOR r IN
    SELECT s.oid::regclass AS seq, c.oid::regclass AS tab, a.attname AS col
      FROM pg_class s
      JOIN pg_depend d ON d.objid = s.oid AND d.classid = 'pg_class'::regclass AND d.deptype = 'a'
      JOIN pg_class c ON c.oid = d.refobjid
      JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = d.refobjsubid
      JOIN pg_namespace n ON n.oid = s.relnamespace
     WHERE s.relkind = 'S' AND n.nspname LIKE 'vorta%'
  LOOP
    EXECUTE format('SELECT max(%I) FROM %s', r.col, r.tab) INTO maior;
    IF maior IS NULL THEN
      PERFORM setval(r.seq, 1, false);
    ELSE
      PERFORM setval(r.seq, maior::bigint, true);
    END IF;
  END LOOP;
END;
$$;
