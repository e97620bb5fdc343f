-- Access of the application role VORTA_USER (the login vorta_app is a member)
-- to the ERP objects. Created objects belong to the superuser that loads them.
DO $$
DECLARE
  esquema text;
BEGIN
  FOREACH esquema IN ARRAY ARRAY['vorta', 'vorta_fin', 'vorta_mat', 'vorta_fis', 'vorta_ger', 'vorta_ven'] LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO vorta_user', esquema);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO vorta_user', esquema);
    EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO vorta_user', esquema);
    EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO vorta_user', esquema);
  END LOOP;
END $$;

-- Only the accounting posting may write through the loopback connection.
REVOKE EXECUTE ON FUNCTION vorta_fis.grava_pendente_autonoma(varchar, numeric, timestamp, numeric, varchar, varchar, varchar) FROM vorta_user;
REVOKE ALL ON SCHEMA vorta_interno FROM PUBLIC;

GRANT SELECT ON public.dual TO PUBLIC;
GRANT EXECUTE ON FUNCTION public.to_date(text, text) TO PUBLIC;

-- The application login resolves unqualified names in public before the
-- built-ins, so the Oracle-compatible TO_DATE above is the one it calls.
-- (A role setting, because database settings are not copied to the
-- databases made from the template.)
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vorta_app') THEN
    ALTER ROLE vorta_app SET search_path = "$user", public, pg_catalog;
  END IF;
END $$;
