-- Demo data: three companies of an agribusiness group (plus a fourth the demo
-- login may not see), their suppliers, currency indexes, commitments, orders
-- and about forty supplier advances of 2026 that show every way an advance is
-- consumed: paid back through receivables, compensated by invoice instalments,
-- by other payables, by an occurrence, by a single invoice, or still open.
--
-- Advances (SEQUENCIAL_TITULO_PAGAR) by how they are consumed:
--   paid back through receivables  1001 (two receivables + an instalment: settled),
--                                  1002 (last receipt 15/07/2026), 1014 (US$, partly),
--                                  1025 (not yet received), 1026, 1032 (+ other payable)
--   invoice instalments            1001, 1003, 1004, 1006, 1008, 1013 (US$ at a closing
--                                  rate), 1026, 1033, 1037, 1039 (second invoice 20/08/2026)
--   other payables                 1005 (settled), 1006, 1027
--   occurrence (dotted date)       1007, 1008, 1028 (05.08.2026), 1031 (company 3's kind)
--   single invoice on the advance  1009 (larger invoice), 1010 (smaller), 1012, 1029,
--                                  1038 (US$ without a closing rate)
--   nothing consumed yet           1011, 1019 (euro), 1020 (two purchase orders), 1021,
--                                  1022, 1023 (paid 30/11/2026 15:45), 1030, 1034, 1035,
--                                  1036, 1040 (approval pending)
--   left out by the report         1015, 1016 (travel), 1017 (rejected), 1018 (no cost
--                                  line), 1024 (company 4, not the login's)
--   1012's write-off type has TIPO 'N' and PAGAR 1; 1036's TIPO 'N' and PAGAR 0.
--   Base date 30/06/2026 leaves out later movements of 1002, 1028, 1037, 1039, ...

------------------------------------------------------------------------------
-- Company logos: small 24-bit Windows bitmaps drawn here (company colour,
-- white frame, the company's initial and three lines of "text").
------------------------------------------------------------------------------

-- n as little-endian hex of the given byte count.
CREATE FUNCTION pg_temp.le_hex(n bigint, bytes int) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT string_agg(lpad(to_hex((n >> (8 * i)) & 255), 2, '0'), '' ORDER BY i)
    FROM generate_series(0, bytes - 1) AS i;
$$;

-- A width x height bitmap file; glyph = 7 rows of 5 '0'/'1' cells.
CREATE FUNCTION pg_temp.logotipo(r int, g int, b int, glyph text[]) RETURNS bytea
LANGUAGE sql IMMUTABLE AS $$
  WITH dim AS (SELECT 120 AS w, 60 AS h),
  px AS (
    SELECT y, x,
           CASE
             WHEN x < 2 OR x >= w - 2 OR y < 2 OR y >= h - 2 THEN 'ffffff'
             WHEN x >= 10 AND x < 40 AND y >= 9 AND y < 51
                  AND substr(glyph[(y - 9) / 6 + 1], (x - 10) / 6 + 1, 1) = '1' THEN 'ffffff'
             WHEN (y BETWEEN 18 AND 22 AND x BETWEEN 52 AND 109)
               OR (y BETWEEN 28 AND 32 AND x BETWEEN 52 AND 99)
               OR (y BETWEEN 38 AND 42 AND x BETWEEN 52 AND 89) THEN 'e6e6e6'
             ELSE lpad(to_hex(b), 2, '0') || lpad(to_hex(g), 2, '0') || lpad(to_hex(r), 2, '0')
           END AS bgr
      FROM dim, generate_series(0, h - 1) AS y, generate_series(0, w - 1) AS x
  ),
  linhas AS (
    SELECT y, string_agg(bgr, '' ORDER BY x) AS hex FROM px GROUP BY y
  )
  SELECT decode(
           '424d' || pg_temp.le_hex(54 + w * h * 3, 4) || '00000000' || pg_temp.le_hex(54, 4)
           || pg_temp.le_hex(40, 4) || pg_temp.le_hex(w, 4) || pg_temp.le_hex(h, 4)
           || '0100' || '1800' || '00000000' || pg_temp.le_hex(w * h * 3, 4)
           || pg_temp.le_hex(2835, 4) || pg_temp.le_hex(2835, 4) || '00000000' || '00000000'
           || (SELECT string_agg(hex, '' ORDER BY y DESC) FROM linhas),   -- bottom row first
           'hex')
    FROM dim;
$$;

------------------------------------------------------------------------------
-- Companies and who may see them
------------------------------------------------------------------------------

INSERT INTO vorta_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, cidade, uf, logotipo) VALUES
 (1, 'Frigorífico Vale Verde Ltda', 'Vale Verde', '11.222.333/0001-81', 'Chapecó', 'SC',
  pg_temp.logotipo(0, 110, 60, ARRAY['10001','10001','10001','10001','10001','01010','00100'])),
 (2, 'Agropecuária Boa Esperança S/A', 'Boa Esperança', '22.333.444/0001-81', 'Rio Verde', 'GO',
  pg_temp.logotipo(20, 60, 140, ARRAY['11110','10001','10001','11110','10001','10001','11110'])),
 (3, 'Cereais Cordilheira Comércio e Exportação Ltda', 'Cordilheira', '33.444.555/0001-81', 'Cascavel', 'PR',
  pg_temp.logotipo(140, 30, 30, ARRAY['01110','10001','10000','10000','10000','10001','01110'])),
 (4, 'Serra Azul Laticínios Ltda', 'Serra Azul', '44.555.666/0001-81', 'Lajeado', 'RS',
  pg_temp.logotipo(90, 40, 120, ARRAY['01111','10000','10000','01110','00001','00001','11110']));

INSERT INTO vorta.usuario_empresa (usuario, codigo_empresa) VALUES
 ('VORTA_APP', 1), ('VORTA_APP', 2), ('VORTA_APP', 3);

------------------------------------------------------------------------------
-- Currency indexes: Real (national currency), US dollar and euro with a
-- quotation on every business day of 2025 and 2026 (none on weekends and
-- national holidays).
------------------------------------------------------------------------------

INSERT INTO vorta_fin.indice (codigo_indice, descricao, simbolo) VALUES
 (1, 'Real', 'R$'), (2, 'Dólar americano', 'US$'), (3, 'Euro', '€');

INSERT INTO vorta.config_vorta (id_config_vorta, moeda_nacional, nome_sistema) VALUES (1, 1, 'Vorta ERP');

INSERT INTO vorta_fin.cotacao_indice (codigo_indice, data, valor) VALUES (1, '1994-07-01', 1);

INSERT INTO vorta_fin.cotacao_indice (codigo_indice, data, valor)
SELECT i.codigo_indice, d::timestamp(0),
       round(CASE i.codigo_indice
               WHEN 2 THEN 5.35 + 0.25 * sin(n / 37.0) + 0.12 * cos(n / 11.0)
               ELSE 6.05 + 0.30 * sin(n / 41.0) + 0.10 * cos(n / 13.0)
             END::numeric, 4)
  FROM (SELECT d, (d - date '2025-01-01') AS n
          FROM generate_series(date '2025-01-02', date '2026-12-31', interval '1 day') AS g(d0),
               LATERAL (SELECT g.d0::date AS d) x) dias
  CROSS JOIN (VALUES (2), (3)) AS i(codigo_indice)
 WHERE extract(isodow FROM d) < 6
   AND d NOT IN (date '2025-04-18', date '2025-04-21', date '2025-05-01', date '2025-09-07',
                 date '2025-10-12', date '2025-11-02', date '2025-11-20', date '2025-12-25',
                 date '2026-01-01', date '2026-02-16', date '2026-02-17', date '2026-04-03',
                 date '2026-04-21', date '2026-05-01', date '2026-06-04', date '2026-09-07',
                 date '2026-10-12', date '2026-11-02', date '2026-11-20', date '2026-12-25');

------------------------------------------------------------------------------
-- Suppliers. Networks: 1, 2 and 3 (2 is a branch of 1 by CGC_MATRIZ, 3 is a
-- second registration of 1's CNPJ); 4 and 5 (head office and branch).
-- Supplier 12 is a rural producer without CNPJ.
------------------------------------------------------------------------------

INSERT INTO vorta_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, cgc, cgc_matriz, cidade, uf) VALUES
 (1,  'Cooperativa Agroindustrial Campos Gerais', 'Coop Campos Gerais', '12.345.678/0001-95', '12.345.678/0001-95', 'Ponta Grossa', 'PR'),
 (2,  'Cooperativa Agroindustrial Campos Gerais - Filial Castro', 'Coop Campos Gerais Castro', '12.345.678/0002-76', '12.345.678/0001-95', 'Castro', 'PR'),
 (3,  'Campos Gerais Nutrição Animal', 'CG Nutrição', '12.345.678/0001-95', NULL, 'Ponta Grossa', 'PR'),
 (4,  'Transportadora Rota Sul Ltda', 'Rota Sul', '23.456.789/0001-95', '23.456.789/0001-95', 'Chapecó', 'SC'),
 (5,  'Transportadora Rota Sul Ltda - Filial Rio Verde', 'Rota Sul Rio Verde', '23.456.789/0003-57', '23.456.789/0001-95', 'Rio Verde', 'GO'),
 (6,  'Plastipar Embalagens Indústria e Comércio Ltda', 'Plastipar', '34.567.890/0001-30', '34.567.890/0001-30', 'Curitiba', 'PR'),
 (7,  'Agropecuária São Jorge Ltda', 'São Jorge', '45.678.901/0001-75', '45.678.901/0001-75', 'Jataí', 'GO'),
 (8,  'Fazenda Santa Luzia Agropecuária Ltda', 'Fazenda Santa Luzia', '56.789.012/0001-00', NULL, 'Rio Verde', 'GO'),
 (9,  'Metalúrgica Irmãos Becker S/A', 'Becker', '67.890.123/0001-16', '67.890.123/0001-16', 'Joinville', 'SC'),
 (10, 'Química Fortex do Brasil Ltda', 'Fortex', '78.901.234/0001-05', '78.901.234/0001-05', 'Campinas', 'SP'),
 (11, 'Horizonte Máquinas Agrícolas Importação Ltda', 'Horizonte Máquinas', '89.012.345/0001-79', '89.012.345/0001-79', 'Cascavel', 'PR'),
 (12, 'Pedro Alves da Silva', 'Sítio Bom Retiro', NULL, NULL, 'Toledo', 'PR'),
 (13, 'Frigotrans Logística Refrigerada Ltda', 'Frigotrans', '90.123.456/0001-31', NULL, 'Itajaí', 'SC');

------------------------------------------------------------------------------
-- Commitments (shown to users as "Conta Contábil")
------------------------------------------------------------------------------

INSERT INTO vorta_ger.grupo_empenho (codigo_grupo_empenho, descricao) VALUES
 (1, 'Adiantamentos a fornecedores'), (2, 'Despesas administrativas');

INSERT INTO vorta_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_grupo_empenho, conta_contabil) VALUES
 (101, 'Adiantamento a fornecedores - matéria-prima', 1, 1, 1, '1.1.4.01.001'),
 (102, 'Adiantamento a fornecedores - fretes', 1, 1, 1, '1.1.4.01.002'),
 (103, 'Adiantamento a fornecedores - embalagens', 1, 1, 1, '1.1.4.01.003'),
 (104, 'Adiantamento a fornecedores - máquinas e equipamentos', 1, 1, 1, '1.1.4.01.004'),
 (105, 'Adiantamento a fornecedores - insumos (encerrado)', 0, 1, 1, '1.1.4.01.005'),
 (106, 'Despesas com viagens', 1, 0, 2, '3.1.2.05.001'),
 (107, 'Adiantamentos diversos (descontinuado)', 0, 0, 1, '1.1.4.01.099');

------------------------------------------------------------------------------
-- Finance parameters and code tables
------------------------------------------------------------------------------

INSERT INTO vorta_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo, pagar) VALUES
 (1, 'Pagamento por transferência bancária', 'P', 1),
 (2, 'Pagamento por boleto', 'P', 1),
 (3, 'Baixa por acordo comercial (sem desembolso)', 'N', 1),
 (4, 'Cancelamento de título', 'N', 0),
 (5, 'Compensação entre títulos', 'C', NULL);

INSERT INTO vorta_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES
 (1, 'Prorrogação de vencimento'),
 (2, 'Alteração de dados bancários'),
 (7, 'Compensação de adiantamento'),
 (8, 'Compensação de adiantamento - encontro de contas');

INSERT INTO vorta_fin.parametros (codigo_empresa, ocorrencia_adiantamento) VALUES
 (1, 7), (2, 7), (3, 8), (4, 7);

------------------------------------------------------------------------------
-- Sales orders and purchase orders
------------------------------------------------------------------------------

INSERT INTO vorta_ven.ordem_venda (id_ordem_venda, codigo_empresa, numero_referencia_frigorifico, descricao, data_emissao) VALUES
 (5001, 1, 'CTR-2026/0145', 'Exportação de cortes bovinos - Hong Kong', '2026-01-20'),
 (5002, 1, 'CTR-2026/0211', 'Fornecimento mercado interno - Rede Bom Preço', '2026-02-15'),
 (5003, 2, 'CTR-2026/0078', 'Venda de soja em grãos - safra 2025/26', '2026-01-10'),
 (5004, 3, 'CTR-2026/0302', 'Exportação de milho - Porto de Paranaguá', '2026-03-01'),
 (5005, 1, NULL, 'Pedido em negociação (sem contrato)', '2026-04-01');

INSERT INTO vorta_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor, id_ordem_venda, data_emissao, situacao, valor_total) VALUES
 (2025,  877, 2,  8, NULL, '2025-11-04', 'F',  31000.00),
 (2025, 1001, 1,  1, NULL, '2025-09-15', 'F',  42000.00),
 (2026, 1001, 1,  1, 5001, '2026-01-08', 'A', 180000.00),
 (2026, 1002, 1,  4, NULL, '2026-04-28', 'A',  36000.00),
 (2026, 1003, 1,  9, 5002, '2026-02-19', 'A',  95000.00),
 (2026, 1004, 1,  9, NULL, '2026-03-02', 'A',  28000.00),
 (2026, 1005, 1,  6, 5001, '2026-01-29', 'A',  64000.00),
 (2026, 2001, 2,  6, 5003, '2026-03-18', 'A',  40000.00),
 (2026, 2002, 2,  7, 5003, '2026-06-15', 'A',  25000.00),
 (2026, 3001, 3,  1, 5004, '2026-09-08', 'A',  54000.00),
 (2026, 3002, 3, 10, NULL, '2026-02-03', 'F',  20000.00);

------------------------------------------------------------------------------
-- Incoming invoices (those paid with advances and those behind the other
-- payables that advances paid)
------------------------------------------------------------------------------

INSERT INTO vorta_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, serie, data_emissao, data_entrada, valor_total) VALUES
 (4001, 1,  1, 18734, '1', '2026-02-25', '2026-03-01', 15000.00),
 (4002, 1,  6,  5521, '1', '2026-02-18', '2026-02-20', 45000.00),
 (4003, 1,  7,   990, '1', '2026-03-28', '2026-04-02',  8500.00),
 (4005, 1, 10,  3310, '1', '2026-04-28', '2026-04-30',  6000.00),
 (4006, 1,  3, 44120, '1', '2026-06-01', '2026-06-03',  5000.00),
 (4007, 1,  6,  5890, '1', '2026-06-22', '2026-06-24', 12500.00),
 (4008, 1,  8,   212, '1', '2026-07-20', '2026-07-21',  7250.40),
 (4009, 1, 11,   901, '1', '2026-04-20', '2026-04-22',  4000.00),
 (4010, 1,  9, 77120, '1', '2026-02-27', '2026-03-01', 25000.00),
 (4011, 1,  9, 77342, '1', '2026-03-30', '2026-04-01', 18000.00),
 (4012, 1,  9, 78002, '1', '2026-07-01', '2026-07-03',  6000.00),
 (4013, 1,  6,  6011, '1', '2026-06-10', '2026-06-12',  7000.00),
 (4014, 1,  6,  6240, '1', '2026-08-18', '2026-08-20',  7000.00),
 (4015, 2,  6,  5702, '1', '2026-04-05', '2026-04-08',  9600.00),
 (4016, 2, 13, 10221, '1', '2026-09-25', '2026-09-28',  4800.00),
 (4017, 2, 11,  1022, '1', '2026-10-26', '2026-10-28',  1200.00),
 (4018, 3,  6,  6102, '1', '2026-08-03', '2026-08-05', 12000.00),
 (4019, 3,  6,  6233, '1', '2026-09-01', '2026-09-02', 15000.00),
 (4020, 1, 11,  1150, '1', '2026-08-28', '2026-08-31',  3200.75),
 (4021, 1, 10,  3398, '1', '2026-04-29', '2026-05-02',  4200.00),
 (4022, 2,  4,  8812, '1', '2026-02-02', '2026-02-03',  9000.00),
 (4023, 2,  4,  8907, '1', '2026-03-02', '2026-03-04', 13000.00),
 (4024, 3, 10,  4410, '1', '2026-03-10', '2026-03-12',  6000.00);

------------------------------------------------------------------------------
-- Supplier advances (payables of ORIGEM 'A'). One advance record each (same
-- key as the advance), and a cost allocation line unless marked otherwise.
------------------------------------------------------------------------------

CREATE TEMP TABLE adiant (
  seq numeric, emp numeric, forn numeric, emissao timestamp, baixa timestamp, valor numeric,
  indice numeric, cambio numeric, nota numeric, tipo_baixa numeric, situacao varchar,
  ano_oc numeric, num_oc numeric, empenho numeric, com_custo boolean, obs varchar);

INSERT INTO adiant VALUES
 -- company 1
 (1001, 1,  1, '2026-01-12', '2026-01-15',          50000.00, 1, 0,        NULL, 1, 'A', 2026, 1001, 101, true,  'Adiantamento compra de gado - contrato Hong Kong'),
 (1002, 1,  4, '2026-05-04', '2026-05-05',          12000.00, 1, 0,        NULL, 1, 'A', 2026, 1002, 102, true,  'Adiantamento de fretes maio/junho'),
 (1003, 1,  6, '2026-02-02', '2026-02-03',          30000.00, 1, 0,        NULL, 1, 'A', 2026, 1005, 103, true,  'Adiantamento embalagens a vácuo'),
 (1004, 1,  7, '2026-03-09', '2026-03-10',          20000.00, 1, 0,        NULL, 2, 'A', NULL, NULL, 101, true,  'Adiantamento compra de novilhas'),
 (1005, 1,  9, '2026-02-23', '2026-02-24',          40000.00, 1, 0,        NULL, 1, 'A', 2026, 1003, 104, true,  'Adiantamento câmara fria - 1ª etapa'),
 (1006, 1, 10, '2026-04-14', '2026-04-15',          10000.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 101, true,  'Adiantamento produtos de limpeza industrial'),
 (1007, 1,  2, '2026-02-26', '2026-03-02',           8000.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 101, true,  'Adiantamento compra de milho'),
 (1008, 1,  3, '2026-05-18', '2026-05-19',          15000.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 101, true,  'Adiantamento ração para confinamento'),
 (1009, 1,  6, '2026-06-08', '2026-06-09',           9000.00, 1, 0,        4007, 1, 'A', NULL, NULL, 103, true,  'Adiantamento bandejas e filmes'),
 (1010, 1,  8, '2026-07-06', '2026-07-07',          20000.00, 1, 0,        4008, 1, 'A', NULL, NULL, 101, true,  'Adiantamento compra de bezerros'),
 (1011, 1,  5, '2026-08-03', '2026-08-04',           5500.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 102, true,  'Adiantamento fretes Goiás'),
 (1012, 1, 11, '2026-08-17', '2026-08-18',           3200.75, 1, 0,        4020, 3, 'A', NULL, NULL, 104, true,  'Adiantamento peças - baixado por acordo'),
 (1013, 1, 11, '2026-03-16', '2026-03-17',          10000.00, 2, 5.432100, NULL, 1, 'A', NULL, NULL, 104, true,  'Adiantamento importação de serra de carcaça (US$)'),
 (1014, 1,  9, '2026-03-07', '2026-03-09',           2500.00, 2, 0,        NULL, 1, 'A', 2026, 1004, 104, true,  'Adiantamento componentes importados (US$)'),
 (1015, 1,  4, '2026-04-06', '2026-04-07',           1800.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 102, true,  'Adiantamento de viagem - motorista'),
 (1017, 1,  7, '2026-05-11', '2026-05-12',           7700.00, 1, 0,        NULL, 1, 'R', NULL, NULL, 101, true,  'Adiantamento reprovado pela diretoria'),
 (1018, 1,  7, '2026-05-25', '2026-05-26',           4300.00, 1, 0,        NULL, 1, 'A', NULL, NULL, NULL, false, 'Adiantamento sem rateio de custo'),
 (1020, 1,  9, '2026-07-13', '2026-07-14',          10000.00, 1, 0,        NULL, 1, 'A', 2026, 1003, 104, true,  'Adiantamento câmara fria - 2ª etapa (dois pedidos)'),
 (1021, 1, 10, '2026-09-01', '2026-09-02',           2750.00, 1, 0,        NULL, 1, 'A', NULL, NULL, NULL, true,  'Adiantamento insumos químicos (rateio sem empenho)'),
 (1022, 1, 13, '2026-09-14', '2026-09-15',           3900.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 999, true,  'Adiantamento fretes refrigerados (empenho excluído)'),
 (1023, 1,  1, '2026-11-27', '2026-11-30 15:45:00',  6400.00, 1, 0,        NULL, 1, 'A', 2026, 1001, 101, true,  'Adiantamento compra de gado - novembro'),
 (1024, 4,  1, '2026-03-02', '2026-03-03',           9999.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 101, true,  'Adiantamento compra de leite'),
 (1037, 1,  9, '2026-06-15', '2026-06-16',          18000.00, 1, 0,        NULL, 1, 'A', 2026, 1003, 104, true,  'Adiantamento túnel de congelamento'),
 (1039, 1,  6, '2026-04-20', '2026-04-22',          14000.00, 1, 0,        NULL, 1, 'A', 2026, 1005, 103, true,  'Adiantamento caixas de papelão'),
 -- company 2
 (1016, 2,  5, '2026-05-04', '2026-05-05',           2200.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 102, true,  'Adiantamento de viagem - motorista'),
 (1025, 2,  8, '2026-06-01', '2026-06-02',          25000.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 101, true,  'Adiantamento compra de soja - devolvido'),
 (1026, 2,  6, '2026-03-23', '2026-03-24',          16000.00, 1, 0,        NULL, 1, 'A', 2026, 2001, 103, true,  'Adiantamento sacaria'),
 (1027, 2,  4, '2026-01-26', '2026-01-27',          22000.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 102, true,  'Adiantamento fretes safra'),
 (1028, 2,  7, '2026-06-22', '2026-06-23',          11000.00, 1, 0,        NULL, 1, 'A', 2026, 2002, 101, true,  'Adiantamento compra de milho'),
 (1029, 2, 13, '2026-09-08', '2026-09-09',           4800.00, 1, 0,        4016, 1, 'A', NULL, NULL, 102, true,  'Adiantamento frete refrigerado'),
 (1030, 2, 12, '2026-10-05', '2026-10-06',           2300.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 101, true,  'Adiantamento produtor rural'),
 (1038, 2, 11, '2026-10-10', '2026-10-13',           3000.00, 2, 0,        4017, 1, 'A', NULL, NULL, 104, true,  'Adiantamento peças de reposição (US$)'),
 (1040, 2,  2, '2026-11-03', '2026-11-04',           7350.25, 1, 0,        NULL, 1, 'P', NULL, NULL, 101, true,  'Adiantamento compra de sementes'),
 -- company 3
 (1019, 3, 11, '2026-10-26', '2026-10-27',           5000.00, 3, 6.210000, NULL, 1, 'A', NULL, NULL, 104, true,  'Adiantamento secador de grãos (€)'),
 (1031, 3,  1, '2026-09-14', '2026-09-15',          13500.00, 1, 0,        NULL, 1, 'A', 2026, 3001, 101, true,  'Adiantamento compra de milho'),
 (1032, 3, 10, '2026-02-09', '2026-02-10',          20000.00, 1, 0,        NULL, 1, 'A', 2026, 3002, 104, true,  'Adiantamento defensivos'),
 (1033, 3,  6, '2026-07-20', '2026-07-21',          27000.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 103, true,  'Adiantamento big bags'),
 (1034, 3, 12, '2026-10-19', '2026-10-20',           1650.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 101, true,  'Adiantamento produtor rural'),
 (1035, 3,  2, '2026-11-09', '2026-11-10',           8800.00, 1, 0,        NULL, 1, 'A', NULL, NULL, 101, true,  'Adiantamento compra de trigo'),
 (1036, 3,  7, '2026-08-24', '2026-08-25',           5100.00, 1, 0,        NULL, 4, 'A', NULL, NULL, 101, true,  'Adiantamento cancelado parcialmente');

INSERT INTO vorta_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
       situacao_aprovacao, data_emissao, data_vencimento, data_baixa, valor, codigo_indice, valor_fechamento_cambio,
       sequencial_nota_entrada, codigo_tipo_baixa, observacao)
SELECT seq, emp, forn, 'AD-' || seq, 'A', situacao, emissao, baixa::date, baixa, valor, indice, cambio,
       nota, tipo_baixa, obs
  FROM adiant;

INSERT INTO vorta_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, sequencial_titulo_pagar, codigo_empresa,
       codigo_fornecedor, valor_adiantamento, ano_ordem_compra, numero_ordem_compra, data_adiantamento, observacao)
SELECT seq, seq, emp, forn, CASE WHEN seq = 1020 THEN 6000.00 ELSE valor END, ano_oc, num_oc, emissao, obs
  FROM adiant;
-- 1020 was paid for two purchase orders.
INSERT INTO vorta_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, sequencial_titulo_pagar, codigo_empresa,
       codigo_fornecedor, valor_adiantamento, ano_ordem_compra, numero_ordem_compra, data_adiantamento, observacao)
VALUES (1920, 1020, 1, 9, 4000.00, 2026, 1004, '2026-07-13', 'Câmara fria - 2ª etapa, pedido complementar');

INSERT INTO vorta_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, centro_custo, valor)
SELECT seq, seq, empenho, CASE emp WHEN 1 THEN '1.01' WHEN 2 THEN '2.01' ELSE '3.01' END,
       CASE seq WHEN 1006 THEN 6000.00 WHEN 1020 THEN 6000.00 ELSE valor END
  FROM adiant WHERE com_custo;
INSERT INTO vorta_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, centro_custo, valor) VALUES
 (1906, 1006, 106, '1.05', 4000.00),
 (1920, 1020, 101, '1.01', 4000.00);

-- Trips of the travel advances.
INSERT INTO vorta_ven.adiantamento_viagem (id_adiantamento_viagem, id_adiantamento_fornecedor, codigo_empresa, numero_viagem, motorista, destino, data_saida) VALUES
 (1, 1015, 1, 12044, 'Carlos Eduardo Pereira', 'Santos/SP', '2026-04-08'),
 (2, 1016, 2, 20317, 'Marcos Antônio Ribeiro', 'Paranaguá/PR', '2026-05-06');

------------------------------------------------------------------------------
-- Other payables (not advances), some of them paid with advances
------------------------------------------------------------------------------

INSERT INTO vorta_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo, origem,
       situacao_aprovacao, data_emissao, data_vencimento, data_baixa, valor, codigo_indice, valor_fechamento_cambio,
       sequencial_nota_entrada, codigo_tipo_baixa, observacao) VALUES
 (2001, 1,  9, 'NF-77120/1', 'N', 'A', '2026-02-27', '2026-03-10', '2026-03-10', 25000.00, 1, 0, 4010, 5,    'Câmara fria - estrutura'),
 (2002, 1,  9, 'NF-77342/1', 'N', 'A', '2026-03-30', '2026-04-12', '2026-04-12', 18000.00, 1, 0, 4011, 5,    'Câmara fria - isolamento'),
 (2003, 1, 10, 'NF-3398/1',  'N', 'A', '2026-04-29', '2026-05-29', NULL,          4200.00, 1, 0, 4021, NULL, 'Produtos de limpeza'),
 (2004, 2,  4, 'CTE-8812/1', 'N', 'A', '2026-02-02', '2026-02-15', '2026-02-15',  9000.00, 1, 0, 4022, 5,    'Fretes de soja - fevereiro'),
 (2005, 2,  4, 'CTE-8907/1', 'N', 'A', '2026-03-02', '2026-03-16', NULL,         13000.00, 1, 0, 4023, NULL, 'Fretes de soja - março'),
 (2006, 3, 10, 'NF-4410/1',  'N', 'A', '2026-03-10', '2026-03-25', '2026-03-25',  6000.00, 1, 0, 4024, 5,    'Defensivos - lote 1'),
 (2007, 1,  4, 'CTE-9120/1', 'N', 'A', '2026-05-15', '2026-06-15', '2026-06-15',  3150.00, 1, 0, NULL, 1,    'Frete avulso'),
 (2008, 2, 13, 'REC-0042',   'M', 'A', '2026-07-01', '2026-07-31', NULL,          1890.00, 1, 0, NULL, NULL, 'Armazenagem refrigerada');

------------------------------------------------------------------------------
-- Invoice instalments paid with advances
------------------------------------------------------------------------------

INSERT INTO vorta_mat.vencimentos_nota (sequencial_nota_entrada, parcela, data_vencimento, valor, sequencial_titulo_pagar, valor_pago) VALUES
 (4001, 1, '2026-03-25', 15000.00, 1001, 15000.00),
 (4002, 1, '2026-03-20', 15000.00, 1003, 15000.00),
 (4002, 2, '2026-04-20', 15000.00, 1003, 15000.00),
 (4002, 3, '2026-05-20', 15000.00, NULL, NULL),
 (4003, 1, '2026-04-30',  8500.00, 1004,  8500.00),
 (4005, 1, '2026-05-30',  6000.00, 1006,  6000.00),
 (4006, 1, '2026-07-03',  5000.00, 1008,  5000.00),
 (4009, 1, '2026-05-22',  4000.00, 1013,  4000.00),
 (4012, 1, '2026-08-03',  6000.00, 1037,  6000.00),
 (4013, 1, '2026-07-12',  7000.00, 1039,  7000.00),
 (4014, 1, '2026-09-20',  7000.00, 1039,  7000.00),
 (4015, 1, '2026-05-08',  9600.00, 1026,  9600.00),
 (4018, 1, '2026-09-05',  6000.00, 1033,  6000.00),
 (4018, 2, '2026-10-05',  6000.00, 1033,  6000.00),
 (4019, 1, '2026-10-02', 15000.00, 1033, 15000.00),
 (4010, 1, '2026-03-10', 25000.00, NULL, NULL),
 (4011, 1, '2026-04-12', 18000.00, NULL, NULL);

------------------------------------------------------------------------------
-- Receivables that pay advances back, their receipts, and the links
------------------------------------------------------------------------------

INSERT INTO vorta_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_fornecedor, numero_titulo,
       data_emissao, data_vencimento, valor, codigo_indice, valor_fechamento_cambio, observacao) VALUES
 (3001, 1,  1, 'RA-3001', '2026-02-10', '2026-03-10', 20000.00, 1, 0,        'Devolução parcial do adiantamento AD-1001'),
 (3002, 1,  1, 'RA-3002', '2026-04-01', '2026-04-15', 15000.00, 1, 0,        'Devolução do saldo do adiantamento AD-1001'),
 (3003, 1,  4, 'RA-3003', '2026-05-10', '2026-07-15', 12000.00, 1, 0,        'Fretes não realizados - AD-1002'),
 (3004, 1,  9, 'RA-3004', '2026-08-05', '2026-08-10',  1000.00, 2, 5.500000, 'Devolução parcial (US$) - AD-1014'),
 (3005, 2,  8, 'RA-3005', '2026-07-01', '2026-12-30', 25000.00, 1, 0,        'Compra de soja cancelada - AD-1025'),
 (3006, 2,  6, 'RA-3006', '2026-05-02', '2026-05-14',  6400.00, 1, 0,        'Devolução do saldo - AD-1026'),
 (3007, 3, 10, 'RA-3007', '2026-03-02', '2026-03-20',  5000.00, 1, 0,        'Devolução parcial - AD-1032');

INSERT INTO vorta_fin.baixa_titulo_receber (id_baixa_titulo_receber, sequencial_titulo_receber, data_baixa, valor_baixa) VALUES
 (1, 3001, '2026-02-20', 10000.00),
 (2, 3001, '2026-03-05', 10000.00),
 (3, 3002, '2026-04-15', 15000.00),
 (4, 3003, '2026-05-20',  4000.00),
 (5, 3003, '2026-07-15',  8000.00),
 (6, 3004, '2026-08-10',  1000.00),
 (7, 3006, '2026-05-14',  6400.00),
 (8, 3007, '2026-03-20',  5000.00);

INSERT INTO vorta_fin.adiantamento_resarcimento (id_adiantamento_resarcimento, id_adiantamento_fornecedor, sequencial_titulo_receber) VALUES
 (1, 1001, 3001), (2, 1001, 3002), (3, 1002, 3003), (4, 1014, 3004),
 (5, 1025, 3005), (6, 1026, 3006), (7, 1032, 3007);

------------------------------------------------------------------------------
-- Other payables paid with advances
------------------------------------------------------------------------------

INSERT INTO vorta_fin.transacao_titulo_pagar (id_transacao_titulo_pagar, data, historico) VALUES
 (6001, '2026-03-10', 'Pagamento NF-77120/1 com adiantamento AD-1005'),
 (6002, '2026-04-12', 'Pagamento NF-77342/1 com adiantamento AD-1005'),
 (6003, '2026-05-05', 'Pagamento parcial NF-3398/1 com adiantamento AD-1006'),
 (6004, '2026-02-15', 'Pagamento CTE-8812/1 com adiantamento AD-1027'),
 (6005, '2026-03-16', 'Pagamento parcial CTE-8907/1 com adiantamento AD-1027'),
 (6006, '2026-03-25', 'Pagamento NF-4410/1 com adiantamento AD-1032');

INSERT INTO vorta_fin.pagamento_tit_com_adiantamento (id_pagamento_tit_com_adiant, sequencial_titulo_adiantamento,
       sequencial_titulo_pagar, valor_pago, id_transacao_titulo_pagar) VALUES
 (1, 1005, 2001, 25000.00, 6001),
 (2, 1005, 2002, 10000.00, 6002),
 (3, 1005, 2002,  5000.00, 6002),
 (4, 1006, 2003,  3000.00, 6003),
 (5, 1027, 2004,  9000.00, 6004),
 (6, 1027, 2005,  8000.00, 6005),
 (7, 1032, 2006,  6000.00, 6006);

------------------------------------------------------------------------------
-- Occurrences on advances (7 compensates advances in companies 1, 2 and 4,
-- 8 in company 3; COMPLEMENTO carries the compensation date)
------------------------------------------------------------------------------

INSERT INTO vorta_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar,
       data, observacao, complemento, usuario) VALUES
 (1, 1007, 7, '2026-03-15', 'Compensação do adiantamento no acerto de contas de fevereiro', '15.03.2026', 'VORTA_APP'),
 (2, 1007, 1, '2026-03-03', 'Prorrogação solicitada pelo fornecedor', NULL, 'VORTA_APP'),
 (3, 1008, 7, '2026-06-30', 'Saldo compensado com bonificação comercial', '30.06.2026', 'VORTA_APP'),
 (4, 1028, 7, '2026-08-05', 'Compensação com créditos de devolução de mercadoria', '05.08.2026', 'VORTA_APP'),
 (5, 1031, 8, '2026-09-20', 'Encontro de contas com a cooperativa', '20.09.2026', 'VORTA_APP'),
 (6, 1031, 7, '2026-09-01', 'Lançamento em ocorrência de outra empresa', NULL, 'VORTA_APP');

SELECT vorta.ajusta_sequencias();
ANALYZE;
