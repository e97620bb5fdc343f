-- A book of advances with several records each (base date 31/12/2024).
-- 3001: 9.000,00 paid 10/02 (issued 01/02) for purchase orders 2024/9001
--   (record 30011, 5.000, sales order 90001) and 2024/9002 (record 30012,
--   4.000). RC-6001 (3.000, issued 01/04) reimburses record 30012, 1.500
--   received 05/04. An instalment of 2.000 (NF 301, entered 01/03).
--   Compensated 2.000, reimbursed 1.500; open line (9.000 <> 2.000).
-- 3002: 6.000,00 paid 11/02, records 30021 (3.500) and 30022 (1.500) for
--   2024/9001 (sales order 90001) and 30023 (1.000) for 2024/9003 (sales
--   order 90002): two sales orders, so none is shown. Pays TIT-3091 with 600 + 400 in one transaction of 15/03
--   and TIT-3092 with 700 on 20/04: compensated 1.700 once, whatever the
--   records; compensated > 0 without a reimbursement: no open line.
-- 3003: 5.000,00 paid 12/02 (issued 03/02), records 30031 (3.000) and 30032
--   (2.000) without purchase orders. An instalment of 1.000 (NF 303, 05/03);
--   the occurrence of 30/06 settles the rest, 5.000 - 1.000 = 4.000.
-- 3004: US$ 1.000,00 at 5,00 (5.000,00), company 902, paid 13/02 (issued
--   04/02), records 30041 (US$ 600, 2024/9002) and 30042 (US$ 400). An
--   instalment of US$ 200 (NF 304, 10/03): 1.000,00 converted in the
--   analytic listing, 200 as it is in the synthetic one.
-- 3005: 2.000,00 of supplier 9002, paid 14/02 (issued 05/02), one record.
--   Three documents dated 01/03: RC-6005 (400, received 02/03) and NF 306
--   (500) and NF 305 (300), written in that order so that the table's own
--   order is not the listing's. Balances: 2.000 (open line), 1.600 (RC),
--   1.300 (NF 305), 800 (NF 306).
-- Total advanced 27.000,00: 9001/901 20.000 (compensated 8.700, reimbursed
-- 1.500), 9001/902 5.000, 9002/901 2.000 (800 and 400).
SELECT teste.adiantamento(3001, 9000.00, '2024-02-10', p_emissao => '2024-02-01', p_registro => false);
SELECT teste.registro(30011, 3001, 5000.00, 2024, 9001);
SELECT teste.registro(30012, 3001, 4000.00, 2024, 9002);
SELECT teste.ressarcimento(6001, 30012, 3000.00, '2024-04-01');
SELECT teste.recebimento(1, 6001, '2024-04-05', 1500.00);
SELECT teste.nota(3301, 301, 2500.00, '2024-02-25', '2024-03-01');
SELECT teste.parcela(3301, 1, 3001, 2000.00);

INSERT INTO vorta_ven.ordem_venda (id_ordem_venda, codigo_empresa, numero_referencia_frigorifico) VALUES
  (90002, 901, 'CT-90002') ON CONFLICT DO NOTHING;
INSERT INTO vorta_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor,
       id_ordem_venda) VALUES (2024, 9003, 901, 9001, 90002) ON CONFLICT DO NOTHING;
SELECT teste.adiantamento(3002, 6000.00, '2024-02-11', p_registro => false);
SELECT teste.registro(30021, 3002, 3500.00, 2024, 9001);
SELECT teste.registro(30022, 3002, 1500.00, 2024, 9001);
SELECT teste.registro(30023, 3002, 1000.00, 2024, 9003);
SELECT teste.titulo(3091, 1000.00, '2024-03-15');
SELECT teste.titulo(3092, 700.00, '2024-04-20');
SELECT teste.transacao(7091, '2024-03-15');
SELECT teste.transacao(7092, '2024-04-20');
SELECT teste.pagamento(1, 3002, 3091, 600.00, 7091);
SELECT teste.pagamento(2, 3002, 3091, 400.00, 7091);
SELECT teste.pagamento(3, 3002, 3092, 700.00, 7092);

SELECT teste.adiantamento(3003, 5000.00, '2024-02-12', p_registro => false);
SELECT teste.registro(30031, 3003, 3000.00);
SELECT teste.registro(30032, 3003, 2000.00);
SELECT teste.nota(3303, 303, 1000.00, '2024-03-01', '2024-03-05');
SELECT teste.parcela(3303, 1, 3003, 1000.00);
SELECT teste.ocorrencia(1, 3003, 'ENCONTRO DE CONTAS', '30/06/2024');

SELECT teste.adiantamento(3004, 1000.00, '2024-02-13', p_empresa => 902, p_indice => 92, p_cambio => 5.00,
                          p_registro => false);
SELECT teste.registro(30041, 3004, 600.00, 2024, 9002);
SELECT teste.registro(30042, 3004, 400.00);
SELECT teste.nota(3304, 304, 200.00, '2024-03-08', '2024-03-10');
SELECT teste.parcela(3304, 1, 3004, 200.00);

SELECT teste.adiantamento(3005, 2000.00, '2024-02-14', p_fornecedor => 9002);
SELECT teste.ressarcimento(6005, 3005, 400.00, '2024-03-01');
SELECT teste.recebimento(2, 6005, '2024-03-02', 400.00);
SELECT teste.nota(3306, 306, 500.00, '2024-02-28', '2024-03-01');
SELECT teste.nota(3305, 305, 300.00, '2024-02-28', '2024-03-01');
SELECT teste.parcela(3306, 1, 3005, 500.00);
SELECT teste.parcela(3305, 1, 3005, 300.00);
