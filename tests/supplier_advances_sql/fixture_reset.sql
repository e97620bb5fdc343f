-- Removes every financial row (the demo's and the previous case's), children first.
DELETE FROM vorta_ven.adiantamento_viagem;
DELETE FROM vorta_fin.adiantamento_resarcimento;
DELETE FROM vorta_fin.baixa_titulo_receber;
DELETE FROM vorta_fin.titulo_receber;
DELETE FROM vorta_fin.pagamento_tit_com_adiantamento;
DELETE FROM vorta_fin.transacao_titulo_pagar;
DELETE FROM vorta_fin.historico_ocorrencia;
DELETE FROM vorta_fin.custo_titulo_pagar;
DELETE FROM vorta_mat.vencimentos_nota;
DELETE FROM vorta_fin.adiantamento_fornecedor;
DELETE FROM vorta_fin.titulo_pagar;
DELETE FROM vorta_mat.nota_entrada;
