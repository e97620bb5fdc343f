-- Schemas of the stand-in ERP database, one per ERP module:
--   vorta      session, company context, configuration, error texts
--   vorta_fin  finance: payables, receivables, advances, currency indexes
--   vorta_mat  materials: suppliers, incoming invoices, purchase orders
--   vorta_fis  fiscal/accounting: companies, accounting inconsistencies
--   vorta_ger  management: commitments (empenhos)
--   vorta_ven  sales: sales orders, travel advances
-- vorta_interno holds helper extensions that only the owner uses.
CREATE SCHEMA IF NOT EXISTS vorta;
CREATE SCHEMA IF NOT EXISTS vorta_fin;
CREATE SCHEMA IF NOT EXISTS vorta_mat;
CREATE SCHEMA IF NOT EXISTS vorta_fis;
CREATE SCHEMA IF NOT EXISTS vorta_ger;
CREATE SCHEMA IF NOT EXISTS vorta_ven;
CREATE SCHEMA IF NOT EXISTS vorta_interno;

-- A failing accounting posting must leave its inconsistencies behind although
-- its transaction rolls back; a loopback connection gives it an autonomous one.
CREATE EXTENSION IF NOT EXISTS dblink SCHEMA vorta_interno;

-- The application role; normally created with the cluster, kept here so the
-- scripts also load into a cluster made by hand.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vorta_user') THEN
    CREATE ROLE vorta_user NOLOGIN;
  END IF;
END $$;
