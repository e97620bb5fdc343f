select ativo, tipo_empenho_financeiro, codigo_grupo_empenho, descricao
  from vorta_ger.empenho
 where codigo_empenho = :codigo_empenho
