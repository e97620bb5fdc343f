-- Enabling a role: Oracle asks for the role's password; here a login holds
-- a role's rights through membership, so enabling it only checks that the
-- session's login is a member and fails like Oracle when it is not.
CREATE SCHEMA IF NOT EXISTS vorta;
CREATE OR REPLACE FUNCTION vorta.enable_role(role_name text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = role_name)
       OR NOT pg_has_role(session_user, role_name, 'MEMBER') THEN
        RAISE EXCEPTION 'ORA-01924: role ''%'' not granted or does not exist', upper(role_name);
    END IF;
END;
$$;
GRANT EXECUTE ON FUNCTION vorta.enable_role(text) TO PUBLIC;
