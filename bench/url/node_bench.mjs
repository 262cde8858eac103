// Time per URL of Node's `new URL()` over the same lists as bench_url_parse.
//   node node_bench.mjs URL_LIST [WPT_DIR]
// Prints one JSON object: {"site": {"urls": n, "ns_per_url": x}, "wpt": {...}, "wpt-valid": {...}}.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const [listPath, wptDir] = process.argv.slice(2);

function readUrlList(path) {
  return readFileSync(path, 'utf8').split('\n').filter((line) => line !== '' && !line.startsWith('#'));
}

function readWptInputs(dir, validOnly) {
  const file = dir ? join(dir, 'urltestdata.json') : '';
  if (!file || !existsSync(file)) return [];
  return JSON.parse(readFileSync(file, 'utf8'))
    .filter((entry) => typeof entry === 'object' && entry.base == null && !(validOnly && entry.failure))
    .map((entry) => entry.input);
}

function parseAll(urls) {
  let hrefBytes = 0;
  for (const input of urls) {
    try {
      hrefBytes += new URL(input).href.length;
    } catch {
      hrefBytes += 1;
    }
  }
  return hrefBytes;
}

// The median of five runs of at least 0.5 s each, after a warm-up.
function nsPerUrl(urls) {
  let sink = 0;
  const warmUpEnd = process.hrtime.bigint() + 500_000_000n;
  while (process.hrtime.bigint() < warmUpEnd) sink += parseAll(urls);
  const runs = [];
  for (let run = 0; run < 5; ++run) {
    let rounds = 0;
    const start = process.hrtime.bigint();
    let elapsed = 0n;
    do {
      sink += parseAll(urls);
      ++rounds;
      elapsed = process.hrtime.bigint() - start;
    } while (elapsed < 500_000_000n);
    runs.push(Number(elapsed) / (rounds * urls.length));
  }
  if (sink === 0) console.error('nothing parsed');
  runs.sort((a, b) => a - b);
  return runs[2];
}

const result = {};
const site = readUrlList(listPath);
result.site = { urls: site.length, ns_per_url: nsPerUrl(site) };
const wpt = readWptInputs(wptDir, false);
if (wpt.length > 0) {
  result.wpt = { urls: wpt.length, ns_per_url: nsPerUrl(wpt) };
  const valid = readWptInputs(wptDir, true);
  result['wpt-valid'] = { urls: valid.length, ns_per_url: nsPerUrl(valid) };
}
console.log(JSON.stringify(result));
