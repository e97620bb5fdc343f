-- Session and company context: DUAL and its clock, the company of the
-- session, NLS settings, the login's companies.

DO $$
DECLARE n int; s timestamp; agora timestamp := localtimestamp;
BEGIN
  SELECT count(*), max(sysdate) INTO n, s FROM dual;
  ASSERT n = 1, 'dual has one row';
  ASSERT s = date_trunc('second', s), 'sysdate has no fraction of a second';
  ASSERT abs(extract(epoch FROM s - agora)) < 2, format('sysdate %s is the server clock %s', s, agora);
  RAISE NOTICE 'PASS: dual gives the server clock to the second';
END $$;

SET vorta.clock_offset = '3 hours 1 second';
DO $$
DECLARE s timestamp;
BEGIN
  SELECT sysdate INTO s FROM dual;
  ASSERT abs(extract(epoch FROM s - (localtimestamp + interval '3 hours 1 second'))) < 2,
         format('sysdate %s moved by 3 hours 1 second', s);
  RAISE NOTICE 'PASS: vorta.clock_offset moves the clock forward';
END $$;

SET vorta.clock_offset = '-1 day';
DO $$
DECLARE s timestamp;
BEGIN
  SELECT sysdate INTO s FROM dual;
  ASSERT abs(extract(epoch FROM s - (localtimestamp - interval '1 day'))) < 2, 'moved back a day';
  RAISE NOTICE 'PASS: vorta.clock_offset moves the clock back';
END $$;

SET vorta.clock_offset = '';
DO $$
DECLARE s timestamp;
BEGIN
  SELECT sysdate INTO s FROM dual;
  ASSERT abs(extract(epoch FROM s - localtimestamp)) < 2, 'an empty offset is no shift';
  RAISE NOTICE 'PASS: an empty vorta.clock_offset is no shift';
END $$;
RESET vorta.clock_offset;

-- The statements the plug-in sends, as it writes them (upper case, unquoted).
DO $$
DECLARE d timestamp; u text;
BEGIN
  SELECT SYSDATE "Data" INTO d FROM DUAL;
  SELECT USER "USER" INTO u FROM dual;
  ASSERT d IS NOT NULL AND u = 'vorta_app', format('user %s', u);
  RAISE NOTICE 'PASS: SYSDATE and USER read through DUAL';
END $$;

DO $$
BEGIN
  ASSERT vorta.pkg_vorta__get_empresa() IS NULL, 'no company before one is set';
  RAISE NOTICE 'PASS: get_empresa is NULL before set_empresa';
END $$;

SELECT vorta.pkg_vorta__set_empresa(2);
SELECT vorta.pkg_vorta__set_empresa(3);
DO $$
BEGIN
  ASSERT vorta.pkg_vorta__get_empresa() = 3, 'the last company set';
  ASSERT pg_typeof(vorta.pkg_vorta__get_empresa()) = 'numeric'::regtype, 'numeric result';
  RAISE NOTICE 'PASS: get_empresa returns the company last set, in later statements';
END $$;

DO $$
DECLARE logo bytea;
BEGIN
  -- RetornaLogotipoEmpresa's statement, with the dialect's routine name.
  SELECT LOGOTIPO INTO logo FROM VORTA_FIS.EMPRESA
   WHERE CODIGO_EMPRESA = VORTA.PKG_VORTA__GET_EMPRESA();
  ASSERT logo = (SELECT logotipo FROM vorta_fis.empresa WHERE codigo_empresa = 3), 'logo of company 3';
  RAISE NOTICE 'PASS: the current company selects its logo';
END $$;

SELECT vorta.pkg_vorta__set_empresa(NULL);
DO $$
BEGIN
  ASSERT vorta.pkg_vorta__get_empresa() IS NULL, 'set to NULL';
  RAISE NOTICE 'PASS: set_empresa(NULL) leaves no company';
END $$;

-- A company set inside a transaction that rolls back does not stick.
SELECT vorta.pkg_vorta__set_empresa(1);
BEGIN;
SELECT vorta.pkg_vorta__set_empresa(2);
ROLLBACK;
DO $$
BEGIN
  ASSERT vorta.pkg_vorta__get_empresa() = 1, 'rolled back to 1';
  RAISE NOTICE 'PASS: set_empresa follows the transaction';
END $$;

DO $$
DECLARE antes text := current_setting('lc_messages');
BEGIN
  PERFORM vorta.set_nls_parameters();
  ASSERT current_setting('DateStyle') = 'ISO, DMY', current_setting('DateStyle');
  ASSERT '01/02/2026'::date = date '2026-02-01', 'dates read day first';
  ASSERT (date '2026-02-01')::text = '2026-02-01', 'dates written ISO';
  ASSERT current_setting('lc_messages') = antes, 'server messages untouched';
  RAISE NOTICE 'PASS: set_nls_parameters sets the date style only';
END $$;

DO $$
BEGIN
  -- VORTA.SET_NLS_PARAMETERS as an anonymous block, the way the plug-in calls it.
  PERFORM vorta.set_nls_parameters();
  ASSERT current_setting('DateStyle') = 'ISO, DMY';
  RAISE NOTICE 'PASS: set_nls_parameters may run twice';
END $$;

DO $$
BEGIN
  ASSERT (SELECT array_agg(codigo_empresa ORDER BY 1) FROM vorta.empresas_permitidas) = ARRAY[1, 2, 3]::numeric[],
         'vorta_app sees companies 1, 2, 3';
  RAISE NOTICE 'PASS: EMPRESAS_PERMITIDAS lists the login''s companies';
END $$;

DO $$
BEGIN
  ASSERT vorta.permissao_empresa(1) = 1, 'company 1';
  ASSERT vorta.permissao_empresa(3) = 1, 'company 3';
  ASSERT vorta.permissao_empresa(4) = 0, 'company 4 exists but is not the login''s';
  ASSERT vorta.permissao_empresa(999) = 0, 'unknown company';
  ASSERT vorta.permissao_empresa(NULL) = 0, 'no company';
  ASSERT vorta.permissao_empresa(0) = 0, 'company 0 is no company';
  RAISE NOTICE 'PASS: permissao_empresa is 1 only for the login''s companies';
END $$;

-- The session hand-off reads and deletes only the '*BDE*' rows.
INSERT INTO vorta.vorta_session (name, c_value, n_value) VALUES
  ('*BDE*LANGUAGE', '3', 2), ('*BDE*SERVER NAME', 'srv', 1), ('OUTRO', 'x', 0);
DO $$
DECLARE nomes text;
BEGIN
  SELECT string_agg(name, ',' ORDER BY n_value) INTO nomes
    FROM vorta.vorta_session WHERE name LIKE '*BDE*%';
  ASSERT nomes = '*BDE*SERVER NAME,*BDE*LANGUAGE', nomes;
  DELETE FROM vorta.vorta_session WHERE name LIKE '*BDE*%';
  ASSERT (SELECT string_agg(name, ',') FROM vorta.vorta_session) = 'OUTRO', 'other rows stay';
  DELETE FROM vorta.vorta_session;
  RAISE NOTICE 'PASS: the login reads and deletes session rows';
END $$;

-- TO_DATE reads a date without its separators as Oracle does.
DO $$
DECLARE texto text; entrada text;
BEGIN
  ASSERT current_setting('search_path') = '"$user", public, pg_catalog', current_setting('search_path');
  ASSERT to_date(replace('15.03.2026', '.', ''), 'DD/MM/YYYY') = date '2026-03-15', 'dots removed';
  ASSERT TO_DATE('15/03/2026', 'DD/MM/YYYY') = date '2026-03-15', 'with its separators';
  ASSERT to_date('20260315', 'YYYY-MM-DD') = date '2026-03-15', 'another format';
  ASSERT to_date(NULL, 'DD/MM/YYYY') IS NULL, 'no text';
  FOREACH entrada IN ARRAY ARRAY['32132026', 'ab032026', '15130000'] LOOP
    texto := NULL;
    BEGIN
      PERFORM to_date(entrada, 'DD/MM/YYYY');
    EXCEPTION WHEN others THEN texto := SQLERRM;
    END;
    ASSERT texto IS NOT NULL, entrada || ' is no date and must fail';
  END LOOP;
  RAISE NOTICE 'PASS: TO_DATE accepts a date without separators and still rejects what is no date';
END $$;

DO $$ BEGIN RAISE NOTICE 'PASS: 10_session.sql ran to the end'; END $$;
