// Browser figures of the web build (build/web) in Debian's headless chromium on a phone's screen,
// WebGL through SwiftShader, served on 127.0.0.1:
//   launch -> first drawn frame (the game's "first frame shown" line) from a cold cache: a fresh
//   profile each launch, so nothing is cached and no service worker answers;
//   what the page downloads, raw and gzip-compressed (each file once: the service worker's own
//   copy of them is not counted);
//   frame times in a busy chapter moment (chapter 0's opening, the story tapped on: characters
//   walking, lines typed): the game's own work per frame (step and drawing, as the page records
//   it) and the time between the browser's animation frames;
//   CPU of the browser (all its processes: page, GPU, helpers) while the home screen is idle, 10 s.
// Prints a table of "| figure | min / median / max unit |" rows.
//
//   node bench/web_figures.mjs [WEB [GAME [LAUNCHES]]]   (default build/web, build/default/app/storygame, 5)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {launch, phonePage, serve, sleep, tapCanvas, waitFor} from '../tests/web/browser.mjs';

const [web = 'build/web', game = 'build/default/app/storygame', launchesArg = '5'] = process.argv.slice(2);
const launches = Number(launchesArg);
if (!fs.existsSync(path.join(web, 'index.html'))) {
    console.error(`${web}/index.html is missing (scripts/web --build makes it)`);
    process.exit(1);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'storygame-web-figures-'));
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString());

// CPU seconds of a process and all its descendants.
function cpuSeconds(root) {
    const parent = new Map(), ticks = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^[0-9]+$/.test(entry)) continue;
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            parent.set(Number(entry), Number(fields[1]));
            ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
        } catch { /* gone meanwhile */ }
    }
    let total = 0;
    for (const [pid, t] of ticks) {
        for (let p = pid; p > 1; p = parent.get(p) ?? 0) {
            if (p === root) {
                total += t;
                break;
            }
        }
    }
    return total / ticksPerSecond;
}
const percentile = (values, p) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
};
const stats = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return `${sorted[0]} / ${sorted[Math.floor((sorted.length - 1) / 2)]} / ${sorted[sorted.length - 1]}`;
};

// A save whose look is chosen, so that chapter 0 starts at once (made by the desktop game).
const seed = path.join(work, 'seed.db');
fs.writeFileSync(path.join(work, 'seed.script'), 'prefs mainCharacterSkinSelected 1\n');
execFileSync(game, ['--headless', '--save', seed, '--script', path.join(work, 'seed.script')], {stdio: 'ignore'});

const firsts = [], idles = [], idleDrawn = [], gameP50 = [], gameP99 = [], rafP99 = [];
let downloaded = null;
for (let i = 0; i < launches; i++) {
    const server = await serve(web);
    const chromium = await launch();
    try {
        const state = await phonePage(chromium.browser);
        const page = state.page;
        let shownAt = 0;
        const t0 = Date.now();
        page.on('console', (m) => { if (!shownAt && m.text().includes('first frame shown')) shownAt = Date.now(); });
        await page.goto(server.url);
        if (!(await waitFor(() => shownAt > 0, 20000))) throw new Error('no frame was drawn');
        firsts.push(shownAt - t0);
        if (!downloaded) {
            // Each file the page asked for, once (its service worker asks for them again).
            await sleep(500);
            const each = [...server.sent.each.values()];
            downloaded = {files: each.length, bytes: each.reduce((a, f) => a + f.bytes, 0),
                          gzipBytes: each.reduce((a, f) => a + f.gzipBytes, 0)};
        }

        // The home screen, idle: continue on the splash (where it draws the button), 1 s, then 10 s.
        await sleep(2500);
        await tapCanvas(page, 360, 250);
        await sleep(1000);
        const pid = chromium.browser.process().pid;
        const drawnBefore = await page.evaluate(() => Module.storygameFramesDrawn);
        const before = cpuSeconds(pid);
        await sleep(10000);
        idles.push(Math.round((cpuSeconds(pid) - before) / 10 * 1000) / 10);
        idleDrawn.push(await page.evaluate(() => Module.storygameFramesDrawn) - drawnBefore);

        // The busy chapter moment, on a save with the look chosen (swapped in while the page runs:
        // the store takes a replaced file in at its next flush).
        const bytes = Array.from(fs.readFileSync(seed));
        await page.evaluate((data) => new Promise((resolve) => {
            for (const name of ['progress.db', 'progress.db-wal']) try { FS.unlink('/persist/' + name); } catch {}
            FS.writeFile('/persist/progress.db', new Uint8Array(data));
            FS.syncfs(false, resolve);
        }), bytes);
        await page.goto(server.url + '?chapter=0');
        if (!(await waitFor(() => page.evaluate(() => (window.Module?.storygameFrames || []).length > 30).catch(() => false), 20000)))
            throw new Error('the chapter did not start');
        await page.evaluate(() => {
            Module.storygameFrames.length = 0;
            window.storygameIntervals = [];
            let last = performance.now();
            const tick = (now) => {
                window.storygameIntervals.push(now - last);
                last = now;
                requestAnimationFrame(tick);
            };
            requestAnimationFrame(tick);
        });
        for (let tap = 0; tap < 4; tap++) {
            await sleep(800);
            await tapCanvas(page, 360, 640);
        }
        await sleep(1500);
        const frames = await page.evaluate(() => ({game: Module.storygameFrames.slice(), raf: window.storygameIntervals.slice(1)}));
        gameP50.push(Math.round(percentile(frames.game, 0.5) * 100) / 100);
        gameP99.push(Math.round(percentile(frames.game, 0.99) * 100) / 100);
        rafP99.push(Math.round(percentile(frames.raf, 0.99) * 100) / 100);
        console.error(`  launch ${i + 1}: first frame ${firsts.at(-1)} ms, idle ${idles.at(-1)} % (${idleDrawn.at(-1)} frames drawn), busy frame ` +
            `p50 ${gameP50.at(-1)} ms p99 ${gameP99.at(-1)} ms (animation frames p99 ${rafP99.at(-1)} ms, ${frames.game.length} frames)`);
    } finally {
        await chromium.close();
        await server.close();
    }
}
fs.rmSync(work, {recursive: true, force: true});

console.log(`storygame in headless chromium (SwiftShader WebGL), phone screen 390x844 at 3x, ${launches} launches (min / median / max)`);
console.log('| Figure | storygame in the browser |');
console.log('|---|---|');
console.log(`| browser: launch -> first drawn frame, cold cache | ${stats(firsts)} ms |`);
console.log(`| browser: downloaded, gzip-compressed | ${(downloaded.gzipBytes / 1e6).toFixed(2)} MB (${(downloaded.bytes / 1e6).toFixed(2)} MB raw, ${downloaded.files} files) |`);
console.log(`| browser: busy chapter frame, game's work, median | ${stats(gameP50)} ms |`);
console.log(`| browser: busy chapter frame, game's work, p99 | ${stats(gameP99)} ms |`);
console.log(`| browser: busy chapter, animation frame interval, p99 | ${stats(rafP99)} ms |`);
console.log(`| browser: CPU while idle, 10 s, home screen (all its processes) | ${stats(idles)} % |`);
console.log(`| browser: frames drawn while idle, 10 s, home screen | ${stats(idleDrawn)} |`);
