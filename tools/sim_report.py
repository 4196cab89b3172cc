#!/usr/bin/python3
"""Draws the level designer's report of `chipfall sim` from its per-play records.

    tools/sim_report.py PLAYS.jsonl DIR [--campaign N]

Writes DIR/index.html, one page that opens offline (plotly.js is inside it), and DIR/report.json
with the figures the page shows. `--campaign N` is the number of levels in the campaign: with
it, campaign levels are set against the win rates that scripts/tune_levels.py aims at.
`chipfall sim --report DIR` runs this after its plays.

Needs Debian's python3-plotly (scripts/deps.sh --report).
"""

import argparse
import html
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scripts"))

try:
    import plotly.graph_objects as go
    import plotly.offline
    import plotly.utils
    from plotly.subplots import make_subplots
except ImportError:
    sys.exit("sim_report: python3-plotly is missing (install it with scripts/deps.sh --report)")

from tune_levels import band  # noqa: E402  (the aimed band lives with the tuning)

QUANTILES = (0.1, 0.25, 0.5, 0.75, 0.9)
BEST_SHARE = 0.05
Z95 = 1.959963984540054
NEIGHBOUR_GAP = 0.25  # win rate this far from its neighbours' mean stands out


def read_plays(path):
    plays = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip():
                continue
            try:
                play = json.loads(line)
                for key in ("level", "seed", "result", "stars", "score", "progress"):
                    play[key]  # every record has these
            except (ValueError, KeyError, TypeError) as e:
                sys.exit("sim_report: %s:%d: not a play record (%s)" % (path, number, e))
            plays.append(play)
    if not plays:
        sys.exit("sim_report: no plays in %s" % path)
    return plays


def name_of(play):
    return "level %d" % play["level"] if play["level"] else play.get("file", "?")


def wilson(wins, n):
    """The 95 % interval of a win rate seen as wins out of n."""
    if n == 0:
        return 0.0, 0.0
    p = wins / n
    d = 1 + Z95 * Z95 / n
    centre = (p + Z95 * Z95 / (2 * n)) / d
    half = Z95 * math.sqrt(p * (1 - p) / n + Z95 * Z95 / (4 * n * n)) / d
    return max(0.0, centre - half), min(1.0, centre + half)


def quantile(sorted_values, q):
    # The same points as the simulator's table.
    return sorted_values[int(q * (len(sorted_values) - 1) + 0.5)]


def left_of(play):
    return play.get("movesLeft", play.get("secondsLeft", 0))


def best_key(play):
    return (play["result"] == "won", play["progress"], play["score"], left_of(play), -play["seed"])


def level_figures(plays, campaign):
    plays = sorted(plays, key=lambda p: p["seed"])
    n = len(plays)
    wins = [p for p in plays if p["result"] == "won"]
    losses = [p for p in plays if p["result"] != "won"]
    scores = sorted(p["score"] for p in plays)
    best = sorted(plays, key=best_key, reverse=True)[:max(1, math.ceil(BEST_SHARE * n))]
    first = plays[0]
    timed = "secondsLeft" in first
    low, high = wilson(len(wins), n)
    f = {
        "name": name_of(first),
        "level": first["level"],
        "plays": n,
        "wins": len(wins),
        "winRate": len(wins) / n,
        "interval95": [low, high],
        "undecided": sum(1 for p in plays if p["result"] == "undecided"),
        "stars": [sum(1 for p in plays if p["stars"] == s) for s in range(4)],
        "meanStars": sum(p["stars"] for p in plays) / n,
        "meanScore": sum(p["score"] for p in plays) / n,
        "scoreQuantiles": [quantile(scores, q) for q in QUANTILES],
        "limit": "seconds" if timed else "moves",
        "leftAtWin": [left_of(p) for p in wins],
        "progressAtLoss": [p["progress"] for p in losses],
        "meanAttempts": n / len(wins) if wins else None,
        "best5": {
            "plays": len(best),
            "winRate": sum(1 for p in best if p["result"] == "won") / len(best),
            "meanScore": sum(p["score"] for p in best) / len(best),
            "meanStars": sum(p["stars"] for p in best) / len(best),
            "meanProgress": sum(p["progress"] for p in best) / len(best),
            "meanLeft": sum(left_of(p) for p in best) / len(best),
        },
        "band": None,
        "flags": [],
    }
    if campaign and 1 <= f["level"] <= campaign:
        lo, hi = band(f["level"], campaign)
        f["band"] = [lo, hi]
        if f["winRate"] < lo:
            f["flags"].append("harder than its band (%.0f-%.0f %%)" % (100 * lo, 100 * hi))
        elif f["winRate"] > hi:
            f["flags"].append("easier than its band (%.0f-%.0f %%)" % (100 * lo, 100 * hi))
    if f["undecided"]:
        f["flags"].append("%d of the plays hit the time bound" % f["undecided"])
    if not wins:
        f["flags"].append("never won")
    return f


def flag_neighbours(levels):
    by_number = {f["level"]: f for f in levels if f["level"]}
    for number, f in by_number.items():
        around = [by_number[m]["winRate"] for m in (number - 1, number + 1) if m in by_number]
        if len(around) == 2:
            mean = sum(around) / 2
            if abs(f["winRate"] - mean) > NEIGHBOUR_GAP:
                f["flags"].append("%s than its neighbours (%.0f %% against %.0f %%)" %
                                  ("harder" if f["winRate"] < mean else "easier",
                                   100 * f["winRate"], 100 * mean))


def figures(plays, campaign):
    groups = {}
    for p in plays:
        groups.setdefault((p["level"], p.get("file", "")), []).append(p)
    levels = [level_figures(g, campaign) for g in groups.values()]
    flag_neighbours(levels)
    bots = sorted({p.get("bot", "") for p in plays})
    return {"bot": ", ".join(bots), "plays": len(plays), "campaign": campaign, "levels": levels}


# --- Drawing ------------------------------------------------------------------------------


def campaign_curve(report):
    levels = report["levels"]
    x = [f["name"] for f in levels]
    rate = [f["winRate"] for f in levels]
    fig = go.Figure()
    banded = [f for f in levels if f["band"]]
    if banded:
        bx = [f["name"] for f in banded]
        fig.add_trace(go.Scatter(x=bx, y=[f["band"][1] for f in banded], mode="lines",
                                 line=dict(width=0), showlegend=False, hoverinfo="skip"))
        fig.add_trace(go.Scatter(x=bx, y=[f["band"][0] for f in banded], mode="lines",
                                 line=dict(width=0), fill="tonexty",
                                 fillcolor="rgba(60,160,90,0.18)", name="aimed band"))
    fig.add_trace(go.Scatter(
        x=x, y=rate, mode="lines+markers", name="win rate",
        marker=dict(color=["#d62728" if f["flags"] else "#1f77b4" for f in levels]),
        error_y=dict(type="data", symmetric=False,
                     array=[f["interval95"][1] - f["winRate"] for f in levels],
                     arrayminus=[f["winRate"] - f["interval95"][0] for f in levels])))
    fig.update_layout(title="Win rate by level, with 95 % intervals", height=420,
                      yaxis=dict(title="win rate", range=[0, 1.02], tickformat=".0%"),
                      margin=dict(l=60, r=20, t=50, b=60))
    return fig


def level_plots(f):
    fig = make_subplots(rows=1, cols=3, subplot_titles=(
        "stars", "%s left at a win" % f["limit"], "goal progress at a loss"))
    fig.add_trace(go.Bar(x=["0", "1", "2", "3"], y=f["stars"], marker_color="#f2b01e",
                         name="plays"), row=1, col=1)
    fig.add_trace(go.Histogram(x=f["leftAtWin"], marker_color="#2ca02c", name="wins",
                               xbins=dict(size=1)), row=1, col=2)
    fig.add_trace(go.Histogram(x=f["progressAtLoss"], marker_color="#d62728", name="losses",
                               xbins=dict(start=0, end=1.0001, size=0.05)), row=1, col=3)
    fig.update_xaxes(range=[0, 1], tickformat=".0%", row=1, col=3)
    fig.update_layout(height=260, showlegend=False, bargap=0.05,
                      margin=dict(l=40, r=20, t=40, b=30))
    return fig


def percent(v):
    return "%.1f %%" % (100 * v)


def summary_row(f):
    attempts = "%.2f" % f["meanAttempts"] if f["meanAttempts"] else "&mdash;"
    band_text = "%s&ndash;%s" % (percent(f["band"][0]), percent(f["band"][1])) if f["band"] else ""
    cells = [html.escape(f["name"]), f["plays"],
             "%s <small>(%s&ndash;%s)</small>" % (percent(f["winRate"]),
                                                  percent(f["interval95"][0]),
                                                  percent(f["interval95"][1])),
             band_text, "%.2f" % f["meanStars"], attempts,
             " / ".join(str(q) for q in f["scoreQuantiles"]),
             "%s, %.0f" % (percent(f["best5"]["winRate"]), f["best5"]["meanScore"]),
             html.escape("; ".join(f["flags"]))]
    cls = ' class="flagged"' if f["flags"] else ""
    return "<tr%s>%s</tr>" % (cls, "".join("<td>%s</td>" % c for c in cells))


def write_html(report, path):
    figs = [campaign_curve(report)] + [level_plots(f) for f in report["levels"]]
    blocks = []
    for i, fig in enumerate(figs):
        data = json.dumps(fig.to_plotly_json(), cls=plotly.utils.PlotlyJSONEncoder)
        # Inside a script element "</" would end it early.
        blocks.append('<script type="application/json" id="fig-%d">%s</script>' %
                      (i, data.replace("</", "<\\/")))
    sections = []
    for i, f in enumerate(report["levels"], 1):
        b = f["best5"]
        flags = "".join('<li class="flag">%s</li>' % html.escape(t) for t in f["flags"])
        sections.append(
            '<section><h2>%s</h2><ul>%s<li>%d plays, %d won (%s, 95 %% interval %s to %s)</li>'
            "<li>mean attempts to win: %s</li><li>score at 10/25/50/75/90 %%: %s</li>"
            "<li>best 5 %% (%d plays): %s won, mean score %.0f, mean stars %.2f, "
            "mean progress %s, mean %s left %.1f</li></ul>"
            '<div class="plot" id="plot-%d"></div></section>' %
            (html.escape(f["name"]), flags, f["plays"], f["wins"], percent(f["winRate"]),
             percent(f["interval95"][0]), percent(f["interval95"][1]),
             "%.2f" % f["meanAttempts"] if f["meanAttempts"] else "never won",
             " / ".join(str(q) for q in f["scoreQuantiles"]), b["plays"],
             percent(b["winRate"]), b["meanScore"], b["meanStars"], percent(b["meanProgress"]),
             f["limit"], b["meanLeft"], i))
    page = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Chipfall levels: %(bot)s bot, %(plays)d plays</title>
<style>
body { font-family: sans-serif; margin: 1.5em; color: #222; }
table { border-collapse: collapse; font-size: 90%%; }
td, th { border-bottom: 1px solid #ddd; padding: 3px 8px; text-align: left; }
tr.flagged td { background: #fdecea; }
.flag { color: #b71c1c; font-weight: bold; }
section { border-top: 1px solid #ccc; margin-top: 1em; }
</style>
<script>%(plotly)s</script></head>
<body data-plots="%(count)d">
<h1>Chipfall levels: %(bot)s bot, %(plays)d plays</h1>
<div class="plot" id="plot-0"></div>
<table><tr><th>level</th><th>plays</th><th>win rate (95 %% interval)</th><th>aimed band</th>
<th>mean stars</th><th>mean attempts</th><th>score 10/25/50/75/90 %%</th>
<th>best 5 %%: won, score</th><th>flags</th></tr>
%(rows)s</table>
%(sections)s
%(figures)s
<script>
// Every plot from its figure; the page notes how many drew, for a check without a person.
const drawings = [];
for (let i = 0; i < %(count)d; ++i) {
  const fig = JSON.parse(document.getElementById("fig-" + i).textContent);
  const div = document.getElementById("plot-" + i);
  drawings.push(Plotly.newPlot(div, fig.data, fig.layout, {displaylogo: false, responsive: true}));
}
Promise.all(drawings).then(() => {
  const drawn = document.querySelectorAll(".plot .main-svg").length > 0
      ? Array.from(document.querySelectorAll(".plot")).filter(d => d.querySelector(".main-svg")).length
      : 0;
  document.body.setAttribute("data-plots-drawn", drawn);
});
</script>
</body></html>
""" % {"bot": html.escape(report["bot"]), "plays": report["plays"], "count": len(figs),
       "plotly": plotly.offline.get_plotlyjs(),
       "rows": "\n".join(summary_row(f) for f in report["levels"]),
       "sections": "\n".join(sections), "figures": "\n".join(blocks)}
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("plays")
    ap.add_argument("dir")
    ap.add_argument("--campaign", type=int, default=0)
    args = ap.parse_args()
    report = figures(read_plays(args.plays), args.campaign)
    os.makedirs(args.dir, exist_ok=True)
    with open(os.path.join(args.dir, "report.json"), "w", encoding="utf-8") as f:
        json.dump(report, f, indent=1)
        f.write("\n")
    write_html(report, os.path.join(args.dir, "index.html"))


if __name__ == "__main__":
    main()
