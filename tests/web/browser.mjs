// What the web build's test and figures share: a static server for build/web on 127.0.0.1,
// Debian's chromium driven through the DevTools protocol (puppeteer-core; it never downloads a
// browser), a page emulating a phone with touch, the game's transcript read from the console,
// and taps at canvas points through the page's letterboxing.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import puppeteer from 'puppeteer-core';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `condition` every 50 ms for at most `ms`; true when it held.
export async function waitFor(condition, ms) {
    const end = Date.now() + ms;
    for (;;) {
        if (await condition()) return true;
        if (Date.now() >= end) return false;
        await sleep(50);
    }
}

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 (a free port); counts what it sent, raw and gzip-compressed, in
// all and for each file (its last time).
export async function serve(root) {
    const sent = {files: 0, bytes: 0, gzipBytes: 0, each: new Map()};
    const server = http.createServer((request, response) => {
        let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        if (name.endsWith('/')) name += 'index.html';
        const file = path.resolve(root, '.' + path.posix.normalize(name));
        if (!file.startsWith(path.resolve(root) + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404).end();
                return;
            }
            const gzipped = zlib.gzipSync(data, {level: 6}).length;
            sent.files++;
            sent.bytes += data.length;
            sent.gzipBytes += gzipped;
            sent.each.set(name, {bytes: data.length, gzipBytes: gzipped});
            response.writeHead(200, {'content-type': types[path.extname(file)] || 'application/octet-stream',
                                     'cache-control': 'no-cache'});
            response.end(data);
        });
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {url: `http://127.0.0.1:${server.address().port}/`, sent, close: () => new Promise((r) => server.close(r))};
}

// Debian's chromium, headless, on a fresh profile; WebGL through SwiftShader; sound held back
// until a touch, as on a phone.
export async function launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'storygame-chromium-'));
    const args = [
        '--headless=new', `--user-data-dir=${profile}`, '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
        '--disable-quic', '--no-default-browser-check', '--autoplay-policy=document-user-activation-required',
        '--hide-scrollbars', 'about:blank',
    ];
    // Chromium's sandbox cannot start as root (CI containers); everyone else keeps it.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: process.env.STORYGAME_CHROMIUM || '/usr/bin/chromium', ignoreDefaultArgs: true, args,
        protocolTimeout: 60000,
    });
    const close = async () => {
        await browser.close().catch(() => {});
        fs.rmSync(profile, {recursive: true, force: true});
    };
    return {browser, close};
}

export const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// A page on a phone's screen that keeps the game's transcript (its JSON lines on the console)
// and its log. `lines` starts afresh at each load.
export async function phonePage(browser) {
    const page = (await browser.pages())[0] || await browser.newPage();
    await page.emulate({viewport: phone, userAgent:
        'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36'});
    const state = {page, lines: [], log: [], errors: []};
    page.on('console', (message) => {
        const text = message.text();
        if (text.startsWith('{"t":')) state.lines.push(text);
        else state.log.push(text);
    });
    page.on('pageerror', (error) => state.errors.push(String(error.stack || error)));
    page.on('framenavigated', (frame) => {
        if (frame === page.mainFrame()) state.lines = [];
    });
    return state;
}

// Where a canvas point (720 x 1280 units, y up) is on the page, through the letterboxing.
export async function pagePoint(page, x, y) {
    const box = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    const s = Math.min(box.width / 720, box.height / 1280);
    return {x: box.left + (box.width - 720 * s) / 2 + x * s, y: box.top + (box.height - 1280 * s) / 2 + (1280 - y) * s};
}

export async function tapCanvas(page, x, y) {
    const at = await pagePoint(page, x, y);
    await page.touchscreen.tap(at.x, at.y);
}

// Runs a program; resolves with its standard output, rejects with its error output.
export function run(program, args) {
    return new Promise((resolve, reject) => {
        const child = spawn(program, args, {stdio: ['ignore', 'pipe', 'pipe']});
        let out = '', err = '';
        child.stdout.on('data', (d) => { out += d; });
        child.stderr.on('data', (d) => { err += d; });
        child.on('error', reject);
        child.on('close', (code) => (code === 0 ? resolve(out) : reject(new Error(`${path.basename(program)}: ${err || out}`))));
    });
}
