SELECT NUMERO_ORDEM_COMPRA FROM VORTA_MAT.Ordem_Compra
 WHERE (COALESCE(CAST(:AnoOrdem AS NUMERIC), 0) = 0
        OR Ano_Ordem_Compra = CAST(:AnoOrdem AS NUMERIC))
   AND Numero_Ordem_Compra = CAST(:NoOrdem AS NUMERIC)
