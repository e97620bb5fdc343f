-- Adds :n supplier advances with their movements to a database made from the
-- template (run by generate.sh as the superuser). Set-based: one INSERT per
-- table. Keys continue after the highest key in use, so it may run again.
--
-- Advance kinds, by g % 20 (g = 1..n):
--   0-3   paid back through a receivable (full, partial or not yet received)
--   4-8   compensated by invoice instalments (1 to 3 instalments)
--   9-10  compensated with other payables (1 or 2 payments)
--   11    compensated by the company's advance-compensation occurrence
--   12-13 a single invoice on the advance itself
--   14    instalment + receivable
--   15    receivable + other payable
--   16-18 open, nothing consumed yet
--   19    travel advance (not tracked by the report)
-- Across kinds: ~5% in US dollars (half with a closing rate, half without:
-- rate 0, or none recorded),
-- 2% rejected, 3% awaiting approval, 1% written off without payment (TIPO 'N',
-- PAGAR 1), 1% with no cost allocation line, 60% with a purchase order.

\set ON_ERROR_STOP 1
SET client_min_messages = warning;
-- The rows are consistent by construction; skip the per-row key checks.
SET session_replication_role = replica;
SET synchronous_commit = off;
SET work_mem = '128MB';

BEGIN;

-- Two more companies for the login when they are missing.
INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, cidade, uf, logotipo)
SELECT 5, 'Frigorífico Vale Verde Ltda - Filial Goiânia', 'Vale Verde Goiânia', '11.222.333/0002-62', 'Goiânia', 'GO',
       (SELECT logotipo FROM vorta_fis.empresa WHERE codigo_empresa = 1)
ON CONFLICT DO NOTHING;
INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, cidade, uf, logotipo)
SELECT 6, 'Boa Esperança Armazéns Gerais Ltda', 'BE Armazéns', '22.333.444/0002-62', 'Jataí', 'GO',
       (SELECT logotipo FROM vorta_fis.empresa WHERE codigo_empresa = 2)
ON CONFLICT DO NOTHING;
INSERT INTO vorta.usuario_empresa (usuario, codigo_empresa) VALUES ('VORTA_APP', 5), ('VORTA_APP', 6)
ON CONFLICT DO NOTHING;
INSERT INTO vorta_fin.parametros (codigo_empresa, ocorrencia_adiantamento) VALUES (5, 7), (6, 7)
ON CONFLICT DO NOTHING;

-- Where the keys continue.
CREATE TEMP TABLE base AS
SELECT :n::int AS n,
       greatest(20, :n / 50)::int AS nforn,                 -- new suppliers
       greatest(1, :n / 1000)::int AS nov,                   -- sales orders per company
       (SELECT coalesce(max(codigo_fornecedor), 0) FROM vorta_mat.fornecedor) AS forn,
       (SELECT coalesce(max(sequencial_titulo_pagar), 0) FROM vorta_fin.titulo_pagar) AS tp,
       (SELECT coalesce(max(id_adiantamento_fornecedor), 0) FROM vorta_fin.adiantamento_fornecedor) AS af,
       (SELECT coalesce(max(id_custo_titulo_pagar), 0) FROM vorta_fin.custo_titulo_pagar) AS custo,
       (SELECT coalesce(max(sequencial_titulo_receber), 0) FROM vorta_fin.titulo_receber) AS tr,
       (SELECT coalesce(max(id_baixa_titulo_receber), 0) FROM vorta_fin.baixa_titulo_receber) AS btr,
       (SELECT coalesce(max(id_adiantamento_resarcimento), 0) FROM vorta_fin.adiantamento_resarcimento) AS ar,
       (SELECT coalesce(max(sequencial_nota_entrada), 0) FROM vorta_mat.nota_entrada) AS ne,
       (SELECT coalesce(max(nota_entrada), 0) FROM vorta_mat.nota_entrada) AS nf,
       (SELECT coalesce(max(id_transacao_titulo_pagar), 0) FROM vorta_fin.transacao_titulo_pagar) AS trtp,
       (SELECT coalesce(max(id_pagamento_tit_com_adiant), 0) FROM vorta_fin.pagamento_tit_com_adiantamento) AS pta,
       (SELECT coalesce(max(id_historico_ocorrencia), 0) FROM vorta_fin.historico_ocorrencia) AS ho,
       (SELECT coalesce(max(id_adiantamento_viagem), 0) FROM vorta_ven.adiantamento_viagem) AS av,
       (SELECT coalesce(max(id_ordem_venda), 0) FROM vorta_ven.ordem_venda) AS ov,
       (SELECT coalesce(max(numero_ordem_compra), 0) FROM vorta_mat.ordem_compra) AS oc;

-- Companies in the order used below; the last one is not the login's.
CREATE TEMP TABLE emp_ord (ci int PRIMARY KEY, codigo_empresa numeric);
INSERT INTO emp_ord VALUES (1, 1), (2, 2), (3, 3), (4, 5), (5, 6), (6, 4);

-- A CNPJ-formatted number from its root and branch (check digits made up).
CREATE FUNCTION pg_temp.cnpj(raiz numeric, filial int) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
  SELECT substr(r, 1, 2) || '.' || substr(r, 3, 3) || '.' || substr(r, 6, 3) || '/'
         || lpad($2::text, 4, '0') || '-' || lpad((($1 * 7 + $2 * 3) % 100)::text, 2, '0')
    FROM (SELECT lpad($1::text, 8, '0') AS r) x;
$$;

-- Suppliers in networks of five (a head office and its branches, sharing
-- CGC_MATRIZ); every seventh repeats the previous one's CGC (a second
-- registration); every fiftieth is a person without CNPJ.
INSERT INTO vorta_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, cgc, cgc_matriz, cidade, uf)
SELECT b.forn + s,
       (ARRAY['Agropecuária', 'Transportes', 'Comercial', 'Embalagens', 'Cerealista',
              'Distribuidora', 'Metalúrgica', 'Cooperativa'])[1 + grp % 8]
         || ' ' || (ARRAY['Santa Clara', 'Bom Jesus', 'Três Irmãos', 'Nova Aliança', 'São Francisco',
                          'Pioneira', 'Horizonte', 'Vale do Sol', 'Boa Vista', 'Primavera'])[1 + (grp / 8) % 10]
         || ' ' || (b.forn + grp) || ' Ltda' || CASE WHEN pos > 0 THEN ' - Filial ' || pos ELSE '' END,
       'Fornecedor ' || (b.forn + s),
       CASE WHEN s % 50 = 10 THEN NULL ELSE cnpj END,
       CASE WHEN s % 50 = 10 THEN NULL ELSE matriz END,
       (ARRAY['Chapecó', 'Rio Verde', 'Cascavel', 'Goiânia', 'Toledo', 'Jataí'])[1 + s % 6],
       (ARRAY['SC', 'GO', 'PR', 'GO', 'PR', 'GO'])[1 + s % 6]
  FROM base b, generate_series(1, b.nforn) AS s,
       LATERAL (SELECT (s - 1) / 5 AS grp, (s - 1) % 5 AS pos,
                       (s - CASE WHEN s % 7 = 0 THEN 2 ELSE 1 END) / 5 AS grp_cgc,   -- a 7th repeats the previous CGC
                       (s - CASE WHEN s % 7 = 0 THEN 2 ELSE 1 END) % 5 AS pos_cgc) p,
       LATERAL (SELECT 50000000 + b.forn + grp AS raiz, 50000000 + b.forn + grp_cgc AS raiz_cgc) r,
       LATERAL (SELECT pg_temp.cnpj(raiz_cgc, pos_cgc + 1) AS cnpj, pg_temp.cnpj(raiz, 1) AS matriz) f;

-- Sales orders, a few per company.
INSERT INTO vorta_ven.ordem_venda (id_ordem_venda, codigo_empresa, numero_referencia_frigorifico, descricao, data_emissao)
SELECT b.ov + j * 6 + e.ci, e.codigo_empresa,
       'CTR-' || (b.ov + j * 6 + e.ci),
       (ARRAY['Exportação de cortes bovinos', 'Venda de soja em grãos', 'Fornecimento mercado interno',
              'Exportação de milho'])[1 + (j + e.ci) % 4] || ' - lote ' || (j + 1),
       timestamp '2025-01-01' + ((j * 53 + e.ci * 11) % 690) * interval '1 day'
  FROM base b, generate_series(0, b.nov - 1) AS j, emp_ord e;

-- One row per advance with everything the inserts below need.
-- Other books from the same kinds: psql -v seed=0.37 (between -1 and 1).
\if :{?seed}
\else
\set seed 0.2026
\endif
SELECT setseed(:seed) \g /dev/null
CREATE TEMP TABLE gen AS
SELECT g,
       b.tp + g AS seq,
       (ARRAY[1, 2, 3, 5, 6, 4])[ci] AS emp,
       ci,
       b.forn + 1 + floor(b.nforn * r1 * r1)::int AS forn,
       baixa - ((g % 6) * interval '1 day') AS emissao,
       baixa,
       valor,
       g % 20 AS k,
       CASE WHEN g % 20 = 7 OR g % 40 = 13 THEN 2 ELSE 1 END AS indice,
       CASE WHEN g % 20 = 7 THEN round((5.10 + r2 * 0.6)::numeric, 6) WHEN g % 80 = 53 THEN NULL ELSE 0 END AS cambio,
       CASE WHEN g % 100 = 17 THEN 3 WHEN g % 100 = 71 THEN 4 ELSE 1 + g % 2 END AS tipo_baixa,
       CASE WHEN g % 50 = 3 THEN 'R' WHEN g % 33 = 5 THEN 'P' ELSE 'A' END AS situacao,
       CASE WHEN g % 5 < 3 THEN true ELSE false END AS com_oc,
       r2, r3
  FROM base b,
       (SELECT g, random() AS r1, random() AS r2, random() AS r3, random() AS r4, random() AS r5
          FROM generate_series(1, :n) AS g) r,
       LATERAL (SELECT least(timestamp '2025-01-02' + floor(r4 * 698) * interval '1 day',
                             timestamp '2026-11-30') AS baixa,
                       round((300 + r5 * r5 * r5 * 250000)::numeric, 2) AS valor,
                       CASE WHEN g % 37 = 0 THEN 6 ELSE 1 + (g * 7) % 5 END AS ci) v;
ALTER TABLE gen ADD PRIMARY KEY (g);
ANALYZE gen;

-- Movement date: d days after the advance's payment, not past early December 2026.
CREATE FUNCTION pg_temp.dia(baixa timestamp, d int) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT least($1 + $2 * interval '1 day', timestamp '2026-12-10') $$;

-- Purchase orders of the advances that have one.
INSERT INTO vorta_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor,
       id_ordem_venda, data_emissao, situacao, valor_total)
SELECT extract(year FROM x.emissao), b.oc + x.g, x.emp, x.forn,
       CASE WHEN x.g % 2 = 0 THEN b.ov + (x.g % b.nov) * 6 + x.ci END,
       x.emissao - interval '3 days', 'A', round(x.valor * 1.5, 2)
  FROM gen x, base b WHERE x.com_oc;

-- Incoming invoices: instalment invoices (kinds 4-8 and 14) and single
-- invoices on the advance (12-13).
INSERT INTO vorta_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, serie,
       data_emissao, data_entrada, valor_total)
SELECT b.ne + x.g, x.emp, x.forn, b.nf + x.g, '1',
       pg_temp.dia(x.baixa, 10 + x.g % 60), pg_temp.dia(x.baixa, 12 + x.g % 60),
       CASE WHEN x.k = 14 THEN round(x.valor * 0.5, 2)
            WHEN x.k IN (12, 13) THEN round(x.valor * (CASE WHEN x.g % 2 = 0 THEN 0.6 ELSE 1.3 END), 2)
            ELSE round(x.valor * (ARRAY[0.4, 0.7, 1.0])[1 + x.g % 3], 2) END
  FROM gen x, base b WHERE x.k BETWEEN 4 AND 8 OR x.k IN (12, 13, 14);

-- The advances.
INSERT INTO vorta_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
       situacao_aprovacao, data_emissao, data_vencimento, data_baixa, valor, codigo_indice, valor_fechamento_cambio,
       sequencial_nota_entrada, codigo_tipo_baixa, observacao)
SELECT x.seq, x.emp, x.forn, 'AD-' || x.seq, 'A', x.situacao, x.emissao, x.baixa, x.baixa, x.valor, x.indice, x.cambio,
       CASE WHEN x.k IN (12, 13) THEN b.ne + x.g END, x.tipo_baixa, 'Adiantamento gerado ' || x.g
  FROM gen x, base b;

-- Other payables paid with advances (kinds 9, 10 and 15).
INSERT INTO vorta_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
       situacao_aprovacao, data_emissao, data_vencimento, data_baixa, valor, codigo_indice, valor_fechamento_cambio,
       sequencial_nota_entrada, codigo_tipo_baixa, observacao)
SELECT b.tp + b.n + x.g, x.emp, x.forn, 'TP-' || (b.tp + b.n + x.g), 'M', 'A',
       pg_temp.dia(x.baixa, 5), pg_temp.dia(x.baixa, 30), pg_temp.dia(x.baixa, 15 + 20 * (x.g % 3 / 2)),
       round(x.valor * 0.8, 2), 1, 0, NULL, 5, 'Título pago com adiantamento'
  FROM gen x, base b WHERE x.k IN (9, 10, 15);

-- Advance records.
INSERT INTO vorta_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, sequencial_titulo_pagar, codigo_empresa,
       codigo_fornecedor, valor_adiantamento, ano_ordem_compra, numero_ordem_compra, data_adiantamento, observacao)
SELECT b.af + x.g, x.seq, x.emp, x.forn, x.valor,
       CASE WHEN x.com_oc THEN extract(year FROM x.emissao) END,
       CASE WHEN x.com_oc THEN b.oc + x.g END,
       x.emissao, NULL
  FROM gen x, base b;

-- Cost allocation lines (a few advances have none; a few lines have no commitment).
INSERT INTO vorta_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, centro_custo, valor)
SELECT b.custo + x.g, x.seq,
       CASE WHEN x.g % 89 = 0 THEN NULL ELSE 101 + x.g % 4 END,
       x.emp || '.01', x.valor
  FROM gen x, base b WHERE x.g % 97 <> 0;

-- Invoice instalments paid with the advance: 1 to 3 per invoice.
INSERT INTO vorta_mat.vencimentos_nota (sequencial_nota_entrada, parcela, data_vencimento, valor, sequencial_titulo_pagar, valor_pago)
SELECT ne.sequencial_nota_entrada, p, pg_temp.dia(ne.data_entrada, 30 * p), v, x.seq, v
  FROM gen x CROSS JOIN base b
  JOIN vorta_mat.nota_entrada ne ON ne.sequencial_nota_entrada = b.ne + x.g
  CROSS JOIN LATERAL generate_series(1, CASE WHEN x.k = 14 THEN 1 ELSE 1 + x.g % 3 END) AS p
  CROSS JOIN LATERAL (SELECT CASE WHEN p < (CASE WHEN x.k = 14 THEN 1 ELSE 1 + x.g % 3 END)
                                  THEN round(ne.valor_total / (CASE WHEN x.k = 14 THEN 1 ELSE 1 + x.g % 3 END), 2)
                                  ELSE ne.valor_total - round(ne.valor_total / (CASE WHEN x.k = 14 THEN 1 ELSE 1 + x.g % 3 END), 2)
                                                        * ((CASE WHEN x.k = 14 THEN 1 ELSE 1 + x.g % 3 END) - 1)
                             END AS v) a
 WHERE x.k BETWEEN 4 AND 8 OR x.k = 14;

-- Receivables paying advances back (kinds 0-3, 14, 15).
INSERT INTO vorta_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_fornecedor, numero_titulo,
       data_emissao, data_vencimento, valor, codigo_indice, valor_fechamento_cambio, observacao)
SELECT b.tr + x.g, x.emp, x.forn, 'RA-' || (b.tr + x.g),
       pg_temp.dia(x.baixa, 20 + x.g % 40), pg_temp.dia(x.baixa, 50 + x.g % 40),
       CASE WHEN x.k = 14 THEN x.valor - round(x.valor * 0.5, 2)
            WHEN x.k = 15 THEN round(x.valor * 0.2, 2)
            WHEN x.r2 < 0.6 THEN x.valor
            ELSE round(x.valor * 0.5, 2) END,
       x.indice, x.cambio, 'Devolução do adiantamento AD-' || x.seq
  FROM gen x, base b WHERE x.k <= 3 OR x.k IN (14, 15);

INSERT INTO vorta_fin.adiantamento_resarcimento (id_adiantamento_resarcimento, id_adiantamento_fornecedor, sequencial_titulo_receber)
SELECT b.ar + x.g, b.af + x.g, b.tr + x.g
  FROM gen x, base b WHERE x.k <= 3 OR x.k IN (14, 15);

-- Receipts: most receivables in two parts; kind 3 is not yet received.
INSERT INTO vorta_fin.baixa_titulo_receber (id_baixa_titulo_receber, sequencial_titulo_receber, data_baixa, valor_baixa)
SELECT b.btr + 2 * x.g + p, tr.sequencial_titulo_receber, pg_temp.dia(tr.data_emissao, 10 + 30 * p),
       CASE WHEN p = 0 THEN round(tr.valor * 0.5, 2) ELSE tr.valor - round(tr.valor * 0.5, 2) END
  FROM gen x CROSS JOIN base b
  JOIN vorta_fin.titulo_receber tr ON tr.sequencial_titulo_receber = b.tr + x.g
  CROSS JOIN generate_series(0, 1) AS p
 WHERE (x.k <= 2 OR x.k IN (14, 15))
   AND (p = 0 OR x.r3 < 0.7);

-- Payments of other payables with the advance: 1 or 2 per advance, each in
-- its own transaction.
INSERT INTO vorta_fin.transacao_titulo_pagar (id_transacao_titulo_pagar, data, historico)
SELECT b.trtp + 2 * x.g + j, pg_temp.dia(x.baixa, 15 + 20 * j), 'Pagamento com adiantamento AD-' || x.seq
  FROM gen x, base b CROSS JOIN generate_series(0, 1) AS j
 WHERE x.k IN (9, 10, 15) AND (j = 0 OR x.g % 3 <> 0);

INSERT INTO vorta_fin.pagamento_tit_com_adiantamento (id_pagamento_tit_com_adiant, sequencial_titulo_adiantamento,
       sequencial_titulo_pagar, valor_pago, id_transacao_titulo_pagar)
SELECT b.pta + 2 * x.g + j, x.seq, b.tp + b.n + x.g,
       CASE WHEN x.k = 15 THEN round(x.valor * (0.25 - 0.1 * j), 2)
            ELSE round(x.valor * (0.5 - 0.2 * j), 2) END,
       b.trtp + 2 * x.g + j
  FROM gen x, base b CROSS JOIN generate_series(0, 1) AS j
 WHERE x.k IN (9, 10, 15) AND (j = 0 OR x.g % 3 <> 0);

-- Compensation occurrences (COMPLEMENTO = the date as DD.MM.YYYY), and an
-- unrelated occurrence on every fortieth advance.
INSERT INTO vorta_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,
       data, observacao, complemento, usuario)
SELECT b.ho + 2 * x.g, x.seq, pr.ocorrencia_adiantamento, pg_temp.dia(x.baixa, 30 + x.g % 90),
       'Compensação do adiantamento AD-' || x.seq || ' em acerto de contas',
       to_char(pg_temp.dia(x.baixa, 30 + x.g % 90), 'DD.MM.YYYY'), 'VORTA_APP'
  FROM gen x, base b JOIN vorta_fin.parametros pr ON true
 WHERE x.k = 11 AND pr.codigo_empresa = x.emp
UNION ALL
SELECT b.ho + 2 * x.g + 1, x.seq, 1, pg_temp.dia(x.baixa, -1), 'Prorrogação solicitada pelo fornecedor', NULL, 'VORTA_APP'
  FROM gen x, base b WHERE x.g % 40 = 21;

-- Trips of the travel advances.
INSERT INTO vorta_ven.adiantamento_viagem (id_adiantamento_viagem, id_adiantamento_fornecedor, codigo_empresa,
       numero_viagem, motorista, destino, data_saida)
SELECT b.av + x.g, b.af + x.g, x.emp, 30000 + x.g,
       (ARRAY['João Carlos Souza', 'Antônio Ferreira', 'Luiz Henrique Dias', 'Roberto Nunes'])[1 + x.g % 4],
       (ARRAY['Santos/SP', 'Paranaguá/PR', 'Itajaí/SC', 'Rio Grande/RS'])[1 + x.g % 4],
       pg_temp.dia(x.baixa, 1)
  FROM gen x, base b WHERE x.k = 19;

-- The new advances' documents posted to the ledger, with a small,
-- deterministic share of slips: never posted (g % 101 = 7), compensations
-- posted with another amount (g % 103 = 11), the payment on another account
-- (g % 107 = 13), postings dated after the benchmarks' base date (g % 109 = 17).
SELECT vorta_ctb.contabiliza_adiantamentos(b.tp) FROM base b \g /dev/null
CREATE TEMP TABLE gen_ctb AS
SELECT x.g, 'ADT ' || x.seq chave FROM gen x;
DELETE FROM vorta_ctb.lancamento_contabil L USING gen_ctb X
 WHERE X.g % 101 = 7 AND L.chave_documento = X.chave;
UPDATE vorta_ctb.lancamento_contabil L SET credito = L.credito + 1.00
  FROM gen x JOIN vorta_mat.vencimentos_nota V ON V.sequencial_titulo_pagar = x.seq
 WHERE x.g % 103 = 11 AND L.chave_documento = 'NFE ' || V.sequencial_nota_entrada || '/' || V.parcela;
UPDATE vorta_ctb.lancamento_contabil L SET credito = L.credito + 1.00
  FROM gen x JOIN vorta_fin.pagamento_tit_com_adiantamento P ON P.sequencial_titulo_adiantamento = x.seq
 WHERE x.g % 103 = 11 AND L.chave_documento = 'PAG ' || P.id_pagamento_tit_com_adiant;
UPDATE vorta_ctb.lancamento_contabil L
   SET conta_contabil = (SELECT MIN(P.conta_contabil) FROM vorta_ctb.plano_contas P WHERE P.conta_contabil <> L.conta_contabil)
  FROM gen_ctb X
 WHERE X.g % 107 = 13 AND L.chave_documento = X.chave;
UPDATE vorta_ctb.lancamento_contabil L SET data = timestamp '2027-01-15'
  FROM gen_ctb X
 WHERE X.g % 109 = 17 AND L.chave_documento = X.chave;

COMMIT;

SET session_replication_role = DEFAULT;
SELECT vorta.ajusta_sequencias() \g /dev/null
ANALYZE;
