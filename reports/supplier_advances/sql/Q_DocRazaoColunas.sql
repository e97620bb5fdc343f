/* Whether the ledger view is there, and the columns it has (those the
   connection may read). */
SELECT CASE WHEN TO_REGCLASS('vorta_ctb.razao_adiantamento') IS NULL THEN 0 ELSE 1 END EXISTE,
       (SELECT STRING_AGG(LOWER(CAST(C.COLUMN_NAME AS VARCHAR(128))), ',')
          FROM INFORMATION_SCHEMA.COLUMNS C
         WHERE C.TABLE_SCHEMA = 'vorta_ctb'
           AND C.TABLE_NAME = 'razao_adiantamento') COLUNAS
  FROM DUAL
