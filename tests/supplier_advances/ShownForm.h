#pragma once
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"

#include <QtTest>
#include <memory>

// The report window shown and active, as a clerk has it in front of him.
inline std::unique_ptr<TF_RelAcompanhamentoAdiantFornec> shownForm()
{
    auto f = std::make_unique<TF_RelAcompanhamentoAdiantFornec>();
    f->show();
    if (!QTest::qWaitForWindowActive(f.get()))
        qWarning("the report window did not become active");
    return f;
}
