#!/usr/bin/env python3
"""Prints the benchmark table from bench/run.sh's results (TSV lines:
n, figure, run, seconds, peak MB, pages, rows). Medians over the runs."""
import os
import statistics
import sys
from collections import defaultdict
from datetime import datetime


def load(path):
    data = defaultdict(lambda: defaultdict(list))
    for line in open(path, encoding="utf-8"):
        parts = line.rstrip("\n").split("\t")
        if len(parts) < 7:
            continue
        n, figure, _run, secs, peak, pages, rows = parts[:7]
        rec = data[int(n)][figure]
        rec.append({
            "secs": float(secs) if secs else None,
            "peak": float(peak) if peak else None,
            "pages": int(pages) if pages else None,
            "rows": int(rows) if rows else None,
        })
    return data


def med(recs, key):
    vals = [r[key] for r in recs if r[key] is not None]
    return statistics.median(vals) if vals else None


def last(recs, key):
    vals = [r[key] for r in recs if r[key] is not None]
    return vals[-1] if vals else None


def fmt(v, spec="{:.2f}"):
    return "-" if v is None else spec.format(v)


def main():
    data = load(sys.argv[1])
    sizes = [int(s) for s in sys.argv[2].split()] if len(sys.argv) > 2 else sorted(data)
    sizes = [s for s in sizes if s in data]
    engine_sizes = sorted(n for n in data if "engine" in data[n])

    def secs(n, fig):
        return med(data[n].get(fig, []), "secs")

    def floor_analytic(n):
        return secs(n, "floor_analitico")

    def pdf_writing(n, kind):
        lay, pdf = secs(n, f"phase_{kind}_t_layout"), secs(n, f"phase_{kind}_t_pdf")
        return None if lay is None or pdf is None else lay + pdf

    floors = {"analitico": floor_analytic, "mestre": lambda n: secs(n, "floor_mestre"),
              "sintetico": lambda n: secs(n, "floor_sintetico"), "fisico": lambda n: secs(n, "floor_fisico"),
              "idade": lambda n: secs(n, "floor_idade")}
    floors["conciliacao"] = lambda n: secs(n, "floor_conciliacao")   # reconciliation

    rows = []  # (label, {n: (secs, ratio, peak, pages)})

    def add(label, fig=None, value=None, floor_kind=None, engine=False):
        cells = {}
        for n in (engine_sizes if engine else sizes):
            recs = data[n].get(fig, []) if fig else []
            s = value(n) if value else med(recs, "secs")
            ratio = None
            if floor_kind and s is not None:
                f = floors[floor_kind](n)
                ratio = s / f if f else None
            cells[n] = (s, ratio, med(recs, "peak") if recs else None, last(recs, "pages") if recs else None)
        rows.append((label, cells))

    rows.append(("Physical line: every table the statements name, read whole by psql", None))
    add("  tables whole to the client", "floor_fisico")
    rows.append(("Reference floor: the statements the listing's replaced (tests' reference); x the physical line", None))
    add("  analytic = both", "floor_ref_analitico", floor_kind="fisico")
    add("  synthetic", "floor_ref_sintetico", floor_kind="fisico")
    rows.append(("Floor: psql, same text and values, fresh session, rows to /dev/null; x the physical line", None))
    add("  Q_SubRelatorio (movements)", "floor_Q_SubRelatorio", floor_kind="fisico")
    add("  Q_Relatorio (master) after it", "floor_Q_Relatorio", floor_kind="fisico")
    add("  analytic = both", "floor_analitico", floor_kind="fisico")
    add("  Q_Relatorio alone (analytic CSV)", "floor_mestre", floor_kind="fisico")
    add("  synthetic = Q_RelatorioSintetico", "floor_sintetico", floor_kind="fisico")
    for kind, name in (("analitico", "analytic"), ("sintetico", "synthetic")):
        rows.append((f"Report phases, {name} (in process)", None))
        add("  start: connect, window, checks", f"phase_{kind}_t_start")
        add("  fetch through the db layer (+RSS)", f"phase_{kind}_t_fetch", floor_kind=kind)
        add("  layout into pages (+RSS)", f"phase_{kind}_t_layout")
        add("  PDF painting (+peak)", f"phase_{kind}_t_pdf")
    for kind, name in (("analitico", "analytic"), ("sintetico", "synthetic")):
        rows.append((f"Streamed run, {name} (in process, as the runner runs it)", None))
        add("  until the first master row laid out", f"stream_{kind}_t_first_row")
        add("  rest: read+layout+paint (+peak)", f"stream_{kind}_t_rest")
    for kind, name in (("analitico", "analytic"), ("sintetico", "synthetic")):
        rows.append((f"Preview window, {name} (off screen, from the click)", None))
        add("  first master row laid out", f"preview_{kind}_t_first_row")
        add("  first page painted", f"preview_{kind}_t_first_page")
        add("  last page laid out (+peak)", f"preview_{kind}_t_all")
        add("  slowest page jump, in ms", f"preview_{kind}_turn_ms")
    rows.append(("Runner vorta_report_cli, whole process", None))
    add("  analytic PDF", "cli_analitico_pdf", floor_kind="analitico")
    add("  analytic CSV (master rows)", "cli_analitico_csv", floor_kind="mestre")
    add("  synthetic PDF", "cli_sintetico_pdf", floor_kind="sintetico")
    add("  synthetic CSV", "cli_sintetico_csv", floor_kind="sintetico")
    add("  analytic xlsx (master rows)", "cli_analitico_xlsx", floor_kind="mestre")
    add("  synthetic xlsx", "cli_sintetico_xlsx", floor_kind="sintetico")
    # --- open advances by age ---
    rows.append(("Open advances by age: its floor (Q_Relatorio, psql); the runner, x that floor", None))
    add("  floor: Q_Relatorio", "floor_idade", floor_kind="fisico")
    add("  by age PDF (with the chart)", "cli_idade_pdf", floor_kind="idade")
    add("  by age CSV", "cli_idade_csv", floor_kind="idade")
    add("  by age xlsx (with the chart)", "cli_idade_xlsx", floor_kind="idade")
    # --- end of the open advances by age ---
    # --- reconciliation with the ledger ---
    rows.append(("Reconciliation with the ledger (--conciliacao); x its own floor", None))
    add("  floor: Q_Conciliacao in psql", "floor_conciliacao", floor_kind="fisico")
    add("  reconciliation PDF", "cli_conciliacao_pdf", floor_kind="conciliacao")
    add("  reconciliation CSV", "cli_conciliacao_csv", floor_kind="conciliacao")
    # --- end of the reconciliation ---
    rows.append(("Engine alone: plain layout, A4 portrait, N generated rows", None))
    add("  engine to PDF", "engine", engine=True)

    cols = sorted(set(sizes) | set(engine_sizes))
    width = 38
    out = []
    out.append("Supplier advance report benchmark - %s - %d cores - medians of %s runs"
               % (datetime.now().strftime("%Y-%m-%d %H:%M"), os.cpu_count() or 0,
                  "/".join(str(len(data[n].get("cli_analitico_pdf", data[n].get("engine", [])))) for n in cols)))
    for n in sizes:
        master = last(data[n].get("phase_analitico_rows", []), "rows")
        moves = last(data[n].get("phase_analitico_movements", []), "rows")
        synth = last(data[n].get("phase_sintetico_rows", []), "rows")
        out.append(f"  {n:,} advances generated: {fmt(master, '{:,}')} analytic rows, {fmt(moves, '{:,}')} "
                   f"movement rows, {fmt(synth, '{:,}')} synthetic rows")
    head = " " * width
    sub = " " * width
    for n in cols:
        head += f"| {n:>9,} rows{'':<21}"
        sub += f"| {'time s':>8} {'x floor':>7} {'peak MB':>8} {'pages':>6} "
    if len(cols) == 2:
        head += f"| {'scaling':>8}"
        sub += f"| {'time':>8}"
    out.append(head)
    out.append(sub)
    out.append("-" * len(sub))
    scaling = {}
    section = ""
    for label, cells in rows:
        if cells is None:
            out.append(label)
            section = label.split(":")[0] + " - "
            continue
        line = f"{label:<{width}}"
        for n in cols:
            s, ratio, peak, pg = cells.get(n, (None, None, None, None))
            line += f"| {fmt(s, '{:.3f}'):>8} {fmt(ratio, '{:.2f}'):>7} {fmt(peak, '{:.0f}'):>8} {fmt(pg, '{:d}'):>6} "
        if len(cols) == 2:
            a, b = cells.get(cols[0], (None,))[0], cells.get(cols[1], (None,))[0]
            sc = b / a if a and b is not None else None
            scaling[section + label.strip()] = sc
            line += f"| {fmt(sc, '{:.1f}'):>8}"
        out.append(line)
    out.append("")

    def verdict(ok):
        return "ok" if ok else "MISSED"

    out.append("Targets (reported, not enforced)")
    for n in sizes:
        for kind, name, factor in (("analitico", "analytic", 3.0), ("sintetico", "synthetic", 2.0)):
            f, p = floors[kind](n), floors["fisico"](n)
            if None not in (f, p) and p:
                out.append(f"  {n:>7,}: {name} floor {f:.2f} s <= {factor} x physical {p:.2f} s = {factor * p:.2f} s "
                           f"(x {f / p:.2f})  {verdict(f <= factor * p)}")
    for n in sizes:
        for kind, name in (("analitico", "analytic"), ("sintetico", "synthetic")):
            f, r = floors[kind](n), secs(n, f"floor_ref_{kind}")
            if None not in (f, r) and f:
                out.append(f"  {n:>7,}: {name} floor {f:.2f} s against the reference statements' {r:.2f} s "
                           f"({r / f:.2f} x faster)")
    for n in sizes:
        for kind, name, fmt_, floor_kind, factor in (("analitico", "analytic", "pdf", "analitico", 1.2),
                                                     ("sintetico", "synthetic", "pdf", "sintetico", 1.2),
                                                     ("analitico", "analytic", "xlsx", "mestre", 1.3)):
            f = floors[floor_kind](n)
            a = secs(n, f"cli_{kind}_{fmt_}")
            if None not in (f, a):
                lim = factor * f
                out.append(f"  {n:>7,}: {name} {fmt_} {a:.2f} s <= {factor} x floor {f:.2f} = {lim:.2f} s "
                           f"(x {a / f:.2f})  {verdict(a <= lim)}")
    for n in sizes:
        for kind, name in (("analitico", "analytic"), ("sintetico", "synthetic")):
            row, page = secs(n, f"preview_{kind}_t_first_row"), secs(n, f"preview_{kind}_t_first_page")
            if None not in (row, page):
                out.append(f"  {n:>7,}: {name} preview's first page {page - row:.2f} s after the first master row "
                           f"<= 1 s  {verdict(page - row <= 1.0)}")
            turn = secs(n, f"preview_{kind}_turn_ms")
            if turn is not None:
                out.append(f"  {n:>7,}: {name} preview's slowest page jump {turn:.0f} ms <= 100 ms  "
                           f"{verdict(turn <= 100)}")
    for n in sizes:
        p = med(data[n].get("preview_analitico_t_all", []), "peak") if n >= 100000 else None
        if p is not None:
            out.append(f"  {n:>7,}: analytic preview peak {p:.0f} MB < 250 MB  {verdict(p < 250)}")
        p = med(data[n].get("cli_analitico_pdf", []), "peak") if n >= 1000000 else None
        if p is not None:
            out.append(f"  {n:>7,}: analytic PDF peak {p:.0f} MB < 250 MB  {verdict(p < 250)}")
    big = max(sizes) if sizes else None
    if big is not None and big >= 100000:
        for fig, name in (("cli_analitico_pdf", "analytic PDF"), ("cli_analitico_csv", "analytic CSV"),
                          ("cli_analitico_xlsx", "analytic xlsx")):
            p = med(data[big].get(fig, []), "peak")
            if p is not None:
                out.append(f"  {big:>7,}: {name} peak {p:.0f} MB < 200 MB  {verdict(p < 200)}")
        small = min(sizes)
        for fig, name in (("cli_analitico_pdf", "analytic PDF"), ("cli_analitico_csv", "analytic CSV"),
                          ("cli_analitico_xlsx", "analytic xlsx")):
            p_big = med(data[big].get(fig, []), "peak")
            p_small = med(data[small].get(fig, []), "peak") if small != big else None
            if p_big and p_small:
                out.append(f"  {name} memory {big:,}/{small:,}: {p_big / p_small:.2f} < 2.5  "
                           f"{verdict(p_big / p_small < 2.5)}")
    # --- open advances by age: within 1.5 x its floor and under 200 MB, at 100,000 ---
    for n in (n for n in sizes if n >= 100000):
        f = floors["idade"](n)
        for fmt_ in ("pdf", "csv", "xlsx"):
            recs = data[n].get(f"cli_idade_{fmt_}", [])
            a, p = med(recs, "secs"), med(recs, "peak")
            if None not in (f, a) and f:
                out.append(f"  {n:>7,}: by age {fmt_} {a:.2f} s <= 1.5 x floor {f:.2f} = {1.5 * f:.2f} s "
                           f"(x {a / f:.2f})  {verdict(a <= 1.5 * f)}")
            if p is not None:
                out.append(f"  {n:>7,}: by age {fmt_} peak {p:.0f} MB < 200 MB  {verdict(p < 200)}")
    # --- end of the open advances by age ---
    # --- reconciliation with the ledger: within 1.5 x its floor, under 200 MB ---
    for n in sizes:
        f = floors["conciliacao"](n)
        for fmt_ in ("pdf", "csv"):
            a = secs(n, f"cli_conciliacao_{fmt_}")
            p = med(data[n].get(f"cli_conciliacao_{fmt_}", []), "peak")
            if None not in (f, a, p) and f and n >= 100000:
                out.append(f"  {n:>7,}: reconciliation {fmt_} {a:.2f} s <= 1.5 x floor {f:.2f} = {1.5 * f:.2f} s "
                           f"(x {a / f:.2f}), peak {p:.0f} MB < 200 MB  {verdict(a <= 1.5 * f and p < 200)}")
    # --- end of the reconciliation ---
    if scaling:
        worst = max(((v, k) for k, v in scaling.items() if v is not None), default=None)
        if worst:
            out.append(f"  linear growth: largest 100k/10k time ratio {worst[0]:.1f} ({worst[1]})  "
                       f"{verdict(worst[0] <= 12)}")
    if 100000 in data and "engine" in data[100000]:
        recs = data[100000]["engine"]
        s, p = med(recs, "secs"), med(recs, "peak")
        out.append(f"  engine, 100,000 rows: {s:.2f} s < 30 s, {p:.0f} MB < 500 MB  {verdict(s < 30 and p < 500)}")
    print("\n".join(out))


if __name__ == "__main__":
    main()
