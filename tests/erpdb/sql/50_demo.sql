-- The demo data set: what a finance user sees, and which advances exercise
-- which movement kind of the report (keys are the advances' SEQUENCIAL_TITULO_PAGAR).

-- Advances the report considers at all: advance origin, not rejected, a
-- company of the login, a cost line, no travel advance record.
CREATE TEMP VIEW adiant_validos AS
SELECT tp.*
  FROM vorta_fin.titulo_pagar tp
 WHERE tp.origem = 'A' AND coalesce(tp.situacao_aprovacao, 'A') <> 'R'
   AND tp.codigo_empresa IN (SELECT codigo_empresa FROM vorta.empresas_permitidas)
   AND EXISTS (SELECT 1 FROM vorta_fin.custo_titulo_pagar c WHERE c.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
   AND NOT EXISTS (SELECT 1 FROM vorta_fin.adiantamento_fornecedor af
                     JOIN vorta_ven.adiantamento_viagem av ON av.id_adiantamento_fornecedor = af.id_adiantamento_fornecedor
                    WHERE af.sequencial_titulo_pagar = tp.sequencial_titulo_pagar);

CREATE TEMP VIEW ramos AS
SELECT 'B1' AS ramo, tp.sequencial_titulo_pagar AS chave FROM adiant_validos tp
 WHERE EXISTS (SELECT 1 FROM vorta_fin.adiantamento_fornecedor af
                 JOIN vorta_fin.adiantamento_resarcimento ar ON ar.id_adiantamento_fornecedor = af.id_adiantamento_fornecedor
                WHERE af.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
UNION ALL
SELECT 'B2', tp.sequencial_titulo_pagar FROM adiant_validos tp
 WHERE EXISTS (SELECT 1 FROM vorta_mat.vencimentos_nota vn WHERE vn.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
UNION ALL
SELECT 'B3', tp.sequencial_titulo_pagar FROM adiant_validos tp
 WHERE EXISTS (SELECT 1 FROM vorta_fin.pagamento_tit_com_adiantamento p
                WHERE p.sequencial_titulo_adiantamento = tp.sequencial_titulo_pagar)
   AND NOT EXISTS (SELECT 1 FROM vorta_fin.adiantamento_fornecedor af
                     JOIN vorta_fin.adiantamento_resarcimento ar ON ar.id_adiantamento_fornecedor = af.id_adiantamento_fornecedor
                    WHERE af.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
UNION ALL
SELECT 'B4', tp.sequencial_titulo_pagar FROM adiant_validos tp
 WHERE EXISTS (SELECT 1 FROM vorta_fin.historico_ocorrencia ho
                 JOIN vorta_fin.parametros pr ON pr.ocorrencia_adiantamento = ho.id_ocorrencia_pagar
                WHERE pr.codigo_empresa = tp.codigo_empresa AND ho.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
UNION ALL
SELECT 'B5', tp.sequencial_titulo_pagar FROM adiant_validos tp
 WHERE tp.sequencial_nota_entrada IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM vorta_mat.vencimentos_nota vn WHERE vn.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
UNION ALL
-- open, nothing consumed at all
SELECT 'B6', tp.sequencial_titulo_pagar FROM adiant_validos tp
 WHERE NOT EXISTS (SELECT 1 FROM vorta_mat.vencimentos_nota vn WHERE vn.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
   AND NOT EXISTS (SELECT 1 FROM vorta_fin.pagamento_tit_com_adiantamento p WHERE p.sequencial_titulo_adiantamento = tp.sequencial_titulo_pagar)
   AND NOT EXISTS (SELECT 1 FROM vorta_fin.historico_ocorrencia ho WHERE ho.sequencial_titulo_pagar = tp.sequencial_titulo_pagar
                      AND ho.id_ocorrencia_pagar IN (SELECT ocorrencia_adiantamento FROM vorta_fin.parametros))
   AND NOT EXISTS (SELECT 1 FROM vorta_fin.adiantamento_fornecedor af
                     JOIN vorta_fin.adiantamento_resarcimento ar ON ar.id_adiantamento_fornecedor = af.id_adiantamento_fornecedor
                    WHERE af.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
   AND tp.sequencial_nota_entrada IS NULL;

DO $$
DECLARE r record; esperado jsonb := '{
  "B1": [1001, 1002, 1014, 1025, 1026, 1032],
  "B2": [1001, 1003, 1004, 1006, 1008, 1013, 1026, 1033, 1037, 1039],
  "B3": [1005, 1006, 1027],
  "B4": [1007, 1008, 1028, 1031],
  "B5": [1009, 1010, 1012, 1029, 1038],
  "B6": [1011, 1019, 1020, 1021, 1022, 1023, 1030, 1034, 1035, 1036, 1040]}';
BEGIN
  FOR r IN SELECT ramo, jsonb_agg(chave ORDER BY chave) AS chaves FROM ramos GROUP BY ramo ORDER BY ramo LOOP
    ASSERT r.chaves = esperado -> r.ramo, format('%s: %s, expected %s', r.ramo, r.chaves, esperado -> r.ramo);
  END LOOP;
  ASSERT (SELECT count(DISTINCT ramo) FROM ramos) = 6, 'all six kinds';
  RAISE NOTICE 'PASS: demo advances exercise every movement kind';
END $$;

DO $$
BEGIN
  ASSERT (SELECT count(*) FROM vorta_fin.titulo_pagar WHERE origem = 'A') = 40, 'forty advances';
  ASSERT (SELECT count(DISTINCT codigo_empresa) FROM vorta_fin.titulo_pagar WHERE origem = 'A') = 4, 'in four companies';
  ASSERT (SELECT min(data_baixa) >= '2026-01-01' AND max(data_baixa) < '2026-12-01'
            FROM vorta_fin.titulo_pagar WHERE origem = 'A'), 'paid between January and November 2026';
  ASSERT (SELECT data_baixa FROM vorta_fin.titulo_pagar WHERE sequencial_titulo_pagar = 1023) = '2026-11-30 15:45:00',
         'one paid with a time of day on the last day of November';
  ASSERT NOT EXISTS (SELECT 1 FROM vorta_fin.titulo_pagar WHERE valor <> round(valor, 2)), 'two decimals';
  ASSERT NOT EXISTS (SELECT 1 FROM vorta_fin.titulo_pagar tp WHERE origem = 'A'
                        AND NOT EXISTS (SELECT 1 FROM vorta_fin.adiantamento_fornecedor af
                                         WHERE af.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)),
         'every advance has an advance record';
  RAISE NOTICE 'PASS: demo advances: count, companies, dates, amounts';
END $$;

DO $$
BEGIN
  -- excluded on purpose
  ASSERT (SELECT situacao_aprovacao FROM vorta_fin.titulo_pagar WHERE sequencial_titulo_pagar = 1017) = 'R', 'rejected';
  ASSERT NOT EXISTS (SELECT 1 FROM vorta_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = 1018), 'no cost line';
  ASSERT (SELECT count(*) FROM vorta_fin.titulo_pagar tp WHERE origem = 'A'
            AND NOT EXISTS (SELECT 1 FROM vorta_fin.custo_titulo_pagar c WHERE c.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)) = 1,
         'every other advance has one';
  ASSERT (SELECT array_agg(af.sequencial_titulo_pagar ORDER BY 1) FROM vorta_ven.adiantamento_viagem av
            JOIN vorta_fin.adiantamento_fornecedor af USING (id_adiantamento_fornecedor)) = ARRAY[1015, 1016]::numeric[], 'travel';
  ASSERT (SELECT codigo_empresa FROM vorta_fin.titulo_pagar WHERE sequencial_titulo_pagar = 1024) = 4, 'company 4';
  -- write-off types
  ASSERT (SELECT tb.tipo = 'N' AND tb.pagar = 1 FROM vorta_fin.titulo_pagar tp
            JOIN vorta_fin.tipo_baixa tb USING (codigo_tipo_baixa) WHERE tp.sequencial_titulo_pagar = 1012), 'TIPO N PAGAR 1';
  ASSERT (SELECT tb.tipo = 'N' AND tb.pagar = 0 FROM vorta_fin.titulo_pagar tp
            JOIN vorta_fin.tipo_baixa tb USING (codigo_tipo_baixa) WHERE tp.sequencial_titulo_pagar = 1036), 'TIPO N PAGAR 0';
  -- commitments of the cost lines
  ASSERT (SELECT codigo_empenho FROM vorta_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = 1021) IS NULL, 'line without commitment';
  ASSERT NOT EXISTS (SELECT 1 FROM vorta_ger.empenho e JOIN vorta_fin.custo_titulo_pagar c USING (codigo_empenho)
                      WHERE c.sequencial_titulo_pagar = 1022), 'line with a commitment that no longer exists';
  RAISE NOTICE 'PASS: demo advances the report must leave out or treat specially';
END $$;

DO $$
DECLARE real numeric;
BEGIN
  ASSERT (SELECT moeda_nacional FROM vorta.config_vorta) = 1, 'national currency is index 1';
  ASSERT (SELECT valor_fechamento_cambio FROM vorta_fin.titulo_pagar WHERE sequencial_titulo_pagar = 1013) = 5.4321,
         'a dollar advance with a closing rate';
  ASSERT (SELECT codigo_indice = 2 AND valor_fechamento_cambio = 0 FROM vorta_fin.titulo_pagar WHERE sequencial_titulo_pagar = 1014),
         'a dollar advance without';
  real := (SELECT tp.valor * vorta_fin.valor_indice(tp.codigo_indice, tp.data_emissao)
             FROM vorta_fin.titulo_pagar tp WHERE sequencial_titulo_pagar = 1014);
  ASSERT real = 2500 * (SELECT valor FROM vorta_fin.cotacao_indice WHERE codigo_indice = 2 AND data = '2026-03-06'),
         'issued on a Saturday: converted with Friday''s rate';
  ASSERT (SELECT count(*) FROM vorta_fin.cotacao_indice WHERE codigo_indice = 2 AND data BETWEEN '2025-01-01' AND '2026-12-31') > 480,
         'daily dollar rates for 2025 and 2026';
  ASSERT (SELECT codigo_indice = 2 AND valor_fechamento_cambio > 0 FROM vorta_fin.titulo_receber WHERE sequencial_titulo_receber = 3004),
         'a dollar receivable with its own rate';
  RAISE NOTICE 'PASS: demo currencies';
END $$;

DO $$
BEGIN
  ASSERT (SELECT count(*) FROM vorta_fis.empresa) = 4;
  ASSERT (SELECT count(DISTINCT logotipo) FROM vorta_fis.empresa) = 4, 'a different logo each';
  ASSERT NOT EXISTS (SELECT 1 FROM vorta_fis.empresa
                      WHERE logotipo IS NULL OR substr(logotipo, 1, 2) <> '\x424d'::bytea
                         OR get_byte(logotipo, 2) + 256 * get_byte(logotipo, 3) + 65536 * get_byte(logotipo, 4) <> length(logotipo)
                         OR get_byte(logotipo, 28) <> 24),
         'every logo is a 24-bit Windows bitmap whose header gives its size';
  ASSERT EXISTS (SELECT 1 FROM vorta_fis.empresa WHERE codigo_empresa IN (1, 2, 3) AND razao_social ~ '[À-ÿ]'), 'an accented name';
  ASSERT upper((SELECT razao_social FROM vorta_fis.empresa WHERE codigo_empresa = 1)) = 'FRIGORÍFICO VALE VERDE LTDA';
  RAISE NOTICE 'PASS: demo companies with bitmap logos';
END $$;

DO $$
BEGIN
  ASSERT NOT EXISTS (SELECT 1 FROM vorta_mat.fornecedor
                      WHERE cgc !~ '^\d{2}\.\d{3}\.\d{3}/\d{4}-\d{2}$' OR cgc_matriz !~ '^\d{2}\.\d{3}\.\d{3}/\d{4}-\d{2}$'),
         'formatted CNPJ';
  ASSERT (SELECT array_agg(codigo_fornecedor ORDER BY 1) FROM vorta_mat.fornecedor
           WHERE cgc = (SELECT cgc FROM vorta_mat.fornecedor WHERE codigo_fornecedor = 1)
              OR cgc_matriz = (SELECT cgc_matriz FROM vorta_mat.fornecedor WHERE codigo_fornecedor = 1)) = ARRAY[1, 2, 3]::numeric[],
         'network of supplier 1: same CGC (3) and same head office (2)';
  ASSERT (SELECT array_agg(codigo_fornecedor ORDER BY 1) FROM vorta_mat.fornecedor
           WHERE cgc_matriz = (SELECT cgc_matriz FROM vorta_mat.fornecedor WHERE codigo_fornecedor = 5)) = ARRAY[4, 5]::numeric[],
         'network of supplier 5';
  ASSERT (SELECT count(*) FROM vorta_mat.fornecedor WHERE cgc IS NULL AND cgc_matriz IS NULL) = 1, 'one without either';
  ASSERT EXISTS (SELECT 1 FROM vorta_fin.titulo_pagar WHERE origem = 'A' AND codigo_fornecedor = 12), 'and it has advances';
  RAISE NOTICE 'PASS: demo suppliers and their networks';
END $$;

DO $$
BEGIN
  ASSERT EXISTS (SELECT 1 FROM vorta_ger.empenho WHERE ativo = 1 AND tipo_empenho_financeiro = 1);
  ASSERT EXISTS (SELECT 1 FROM vorta_ger.empenho WHERE ativo = 0 AND tipo_empenho_financeiro = 1);
  ASSERT EXISTS (SELECT 1 FROM vorta_ger.empenho WHERE ativo = 1 AND tipo_empenho_financeiro = 0);
  ASSERT EXISTS (SELECT 1 FROM vorta_ger.empenho WHERE ativo = 0 AND tipo_empenho_financeiro = 0);
  -- purchase orders with sales orders, reached from advance records
  ASSERT EXISTS (SELECT 1 FROM vorta_fin.adiantamento_fornecedor af
                   JOIN vorta_mat.ordem_compra oc USING (ano_ordem_compra, numero_ordem_compra)
                   JOIN vorta_ven.ordem_venda ov USING (id_ordem_venda)
                  WHERE ov.numero_referencia_frigorifico IS NOT NULL);
  ASSERT EXISTS (SELECT 1 FROM vorta_fin.adiantamento_fornecedor af
                   JOIN vorta_mat.ordem_compra oc USING (ano_ordem_compra, numero_ordem_compra)
                  WHERE oc.id_ordem_venda IS NULL), 'a purchase order without a sales order';
  ASSERT EXISTS (SELECT 1 FROM vorta_fin.adiantamento_fornecedor af JOIN adiant_validos tp USING (sequencial_titulo_pagar)
                  WHERE af.numero_ordem_compra IS NULL), 'an advance without a purchase order';
  ASSERT (SELECT count(*) FROM vorta_fin.adiantamento_fornecedor WHERE sequencial_titulo_pagar = 1020) = 2, 'two records';
  RAISE NOTICE 'PASS: demo commitments and orders';
END $$;

DO $$
DECLARE depois int;
BEGIN
  -- Movements after the base date 2026-06-30 on advances paid before it.
  SELECT count(*) INTO depois FROM (
    SELECT b.data_baixa FROM vorta_fin.baixa_titulo_receber b
      JOIN vorta_fin.adiantamento_resarcimento ar USING (sequencial_titulo_receber)
      JOIN vorta_fin.adiantamento_fornecedor af USING (id_adiantamento_fornecedor)
      JOIN vorta_fin.titulo_pagar tp ON tp.sequencial_titulo_pagar = af.sequencial_titulo_pagar
     WHERE b.data_baixa > '2026-06-30' AND tp.data_baixa <= '2026-06-30'
    UNION ALL
    SELECT ne.data_entrada FROM vorta_mat.vencimentos_nota vn JOIN vorta_mat.nota_entrada ne USING (sequencial_nota_entrada)
      JOIN vorta_fin.titulo_pagar tp ON tp.sequencial_titulo_pagar = vn.sequencial_titulo_pagar
     WHERE ne.data_entrada > '2026-06-30' AND tp.data_baixa <= '2026-06-30'
    UNION ALL
    SELECT ho.data FROM vorta_fin.historico_ocorrencia ho
      JOIN vorta_fin.titulo_pagar tp USING (sequencial_titulo_pagar)
     WHERE to_date(ho.complemento, 'DD.MM.YYYY') > '2026-06-30' AND tp.data_baixa <= '2026-06-30') x;
  ASSERT depois >= 3, format('%s movements after the base date', depois);
  RAISE NOTICE 'PASS: demo movements after a base date';
END $$;

DO $$
BEGIN
  ASSERT NOT EXISTS (SELECT 1 FROM vorta_fin.historico_ocorrencia ho JOIN vorta_fin.parametros pr
                        ON pr.ocorrencia_adiantamento = ho.id_ocorrencia_pagar
                      WHERE ho.complemento !~ '^\d{2}\.\d{2}\.\d{4}$'
                         OR to_char(to_date(ho.complemento, 'DD.MM.YYYY'), 'DD.MM.YYYY') <> ho.complemento),
         'compensation occurrences carry a valid dotted date';
  ASSERT (SELECT count(*) FROM vorta_fin.historico_ocorrencia ho JOIN vorta_fin.titulo_pagar tp USING (sequencial_titulo_pagar)
           JOIN vorta_fin.parametros pr ON pr.codigo_empresa = tp.codigo_empresa
          WHERE ho.id_ocorrencia_pagar <> pr.ocorrencia_adiantamento) = 2, 'and two occurrences of other kinds';
  RAISE NOTICE 'PASS: demo occurrences';
END $$;

DO $$
BEGIN
  -- Key generators continue after the demo's keys.
  ASSERT nextval('vorta_fin.seq_titulo_pagar') > (SELECT max(sequencial_titulo_pagar) FROM vorta_fin.titulo_pagar);
  ASSERT nextval('vorta_mat.seq_nota_entrada') > (SELECT max(sequencial_nota_entrada) FROM vorta_mat.nota_entrada);
  RAISE NOTICE 'PASS: key generators continue after the demo keys';
END $$;

DO $$ BEGIN RAISE NOTICE 'PASS: 50_demo.sql ran to the end'; END $$;
