// The web build in a real browser: Debian's chromium, headless, on a phone's screen with touch,
// playing build/web/ served on 127.0.0.1 on a fresh profile. By touch taps, from the splash
// through the day's reward into chapter 0 and past its first choice; every tap lands where
// the thing is drawn (the page's letterboxing included), and the story goes exactly as in a
// headless run of the same steps. The first touch starts the sound. Then, offline, a reload
// starts the game from the service worker's cache with the progress kept in the browser's
// storage; a visit to a community page (a new tab) hides the page: focus lost, the sound held;
// coming back is focus gained, and the community reward comes up. Last, a damaged stored save
// is moved aside at the next start, as on the desktop.
//
//   node tests/web/web_play.mjs --web build/web --game STORYGAME --targets WINDOW_TARGETS --content DIR
// SG_WEB_SHOTS=DIR keeps screenshots of the phone's screen there.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {launch, phonePage, run, serve, sleep, tapCanvas, waitFor} from './browser.mjs';

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const name of ['web', 'game', 'targets', 'content']) {
    if (!options[name]) {
        console.error(`usage: web_play.mjs --web DIR --game STORYGAME --targets WINDOW_TARGETS --content DIR (no --${name})`);
        process.exit(2);
    }
}
if (!fs.existsSync(path.join(options.web, 'index.html'))) {
    console.error(`web test: ${options.web}/index.html is missing (scripts/web --build makes it)`);
    process.exit(1);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'storygame-web-test-'));
const shots = process.env.SG_WEB_SHOTS;
const limit = Date.now() + 240000;

const server = await serve(options.web);
const chromium = await launch();
const game = await phonePage(chromium.browser);
const page = game.page;

async function finish(problem) {
    if (problem) {
        console.log(`web test: ${problem}`);
        console.log('--- the player\'s steps as script commands\n' + actions.join('\n'));
        console.log('--- transcript (this load)\n' + game.lines.join('\n'));
        console.log('--- page log\n' + game.log.slice(-60).join('\n'));
        if (game.errors.length) console.log('--- page errors\n' + game.errors.join('\n'));
        await page.screenshot({path: path.join(work, 'failed.png')}).catch(() => {});
        if (process.env.KEEP_FAILED) fs.cpSync(work, process.env.KEEP_FAILED, {recursive: true});
    }
    await chromium.close();
    await server.close();
    fs.rmSync(work, {recursive: true, force: true});
    process.exit(problem ? 1 : 0);
}
const fail = (problem) => finish(problem);
process.on('unhandledRejection', (error) => fail(`stopped: ${error && error.stack || error}`));

const count = (text) => game.lines.filter((line) => line.includes(text)).length;
const audioState = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
async function until(what, condition, ms) {
    if (Date.now() > limit) await fail('still not done after 240 s');
    if (!(await waitFor(condition, ms))) await fail(what);
}
const shot = async (name) => shots && page.screenshot({path: path.join(shots, name)});

// ---- what the player did, replayed headless ---------------------------------------------------
// The player's steps as script commands: a headless replay shows the story they tell, and the
// test-only program window_targets shows where the next thing to tap is drawn after them
// (starting from a copy of `probeSave` when there is one: the save the browser kept).
const actions = [];
let probeSave = null;
function script(name, extra) {
    const file = path.join(work, `${name}.script`);
    fs.writeFileSync(file, [...actions, ...extra].join('\n') + '\n');
    for (const f of fs.readdirSync(work)) if (f.startsWith(`${name}.db`)) fs.rmSync(path.join(work, f));
    if (probeSave) for (const suffix of ['', '-wal']) {
        if (fs.existsSync(probeSave + suffix)) fs.copyFileSync(probeSave + suffix, path.join(work, `${name}.db${suffix}`));
    }
    return file;
}
async function whereIs(target, ...extra) {
    const found = await run(options.targets, ['--content', options.content, '--save', path.join(work, 'probe.db'),
        '--script', script('probe', extra), '--where', target]).catch((error) => fail(`where is ${target}: ${error.message}`));
    const [, x, y, reach] = found.trim().split(/\s+/);
    if (reach !== 'top') await fail(`${target} is covered at its centre (${x}, ${y}): a tap there would miss it`);
    return [Number(x), Number(y)];
}
// A screen's button: tapped (again, while it is not there yet) until `expect` shows in the
// transcript; headless, the tap comes after `wait` seconds.
async function screenStep(target, wait, expect) {
    const [x, y] = await whereIs(target, `wait ${wait}`);
    const before = count(expect);
    for (let tries = 0; count(expect) <= before; tries++) {
        if (tries >= 20) await fail(`tapping ${target} did not lead to ${expect}`);
        await tapCanvas(page, x, y);
        await waitFor(() => count(expect) > before, 700);
    }
    actions.push(`wait ${wait}`, `tap ${target}`);
}

// ---- the first visit: splash, the day's reward, chapter 0 ---------------------------------------
await page.goto(server.url + '?transcript');
await until('the splash did not start', () => count('"ev":"scene","name":"Splash"') > 0, 20000);
await until('the first frame was not drawn', () => game.log.some((l) => l.includes('first frame shown')), 10000);
await shot('splash.png');
const before = await audioState();
if (before !== 'suspended') await fail(`the sound ran before the first touch (${before})`);

await screenStep('@SplashScript.continueButton', 2.5, '"ev":"scene","name":"Start"');
await until('the first touch did not start the sound', async () => (await audioState()) === 'running', 3000);
await until('no daily reward offered on a fresh save', () => count('"ev":"dialog","name":"DailyRewardDialog","open":true') > 0, 10000);
await shot('daily_reward.png');
await screenStep('@HomeManager.DailyRewardDialog/#9', 1.2, '"ev":"dialog","name":"DailyRewardDialog","open":false');
actions.push('wait 0.5');
await screenStep('@HomeManager.LastChapter/#5', 0.5, '"ev":"dialog","name":"BuyChapterDialog","open":true');
await screenStep('@HomeManager.BuyChapterDialog/#3', 0.2, '"ev":"dialog","name":"LoadingDialog","open":true');
await screenStep('@HomeManager.LoadingDialog/#12', 5.5, '"ev":"scene","name":"Main"');
await until('no skin choice on a fresh save', () => count('"ev":"dialog","name":"ChooseCharacter","open":true') > 0, 5000);
await screenStep('@MainManager.SkinItemsRoot/#2', 1, '"ev":"sound","player":"effect","name":"look"');
await screenStep('@MainManager.SelectSkinButton', 0, '"ev":"dialog","name":"ChooseCharacter","open":false');
actions.push('wait 1');

// ---- the chapter, tap by tap, past its first choice -----------------------------------------------
const progress = /"ev":"(scene|node|line|sms|call-line|choice|pick|chapter-end)"/;
const storyEvents = (lines) => lines.filter((l) => progress.test(l)).map((l) => l.replace(/^\{"t":[0-9.]+,/, ''));
const moved = () => storyEvents(game.lines).length;
const choiceOpen = () => {
    const last = game.lines.filter((l) => /"ev":"(choice|pick)"/.test(l)).pop();
    return last !== undefined && last.includes('"ev":"choice"');
};
// The story also moves on by itself (a background change goes on to the next node, the story
// a second after an answer): before a tap the transcript has been quiet for 1.2 seconds, so that
// a tap is not counted for what came by itself.
async function quiet() {
    const a = game.lines.length;
    await sleep(1200);
    return game.lines.length === a;
}
await until('the chapter did not start', () => count('"ev":"node"') > 0, 15000);
const story = await whereIs('@MainManager.GlobalClickButton');
let steps = 0, afterChoice = -1;
while (afterChoice < 2) {
    let action = '';
    for (let tries = 0; !action; tries++) {
        if (tries >= 8) await fail(`taps stopped moving the story on (after ${steps} that did)`);
        await until('the story does not come to rest', quiet, 10000);
        const was = moved();
        let next;
        if (choiceOpen()) {
            await tapCanvas(page, ...(await whereIs('@MainManager.CaseForChoices/#0', 'play 1000')));
            next = 'choose 0';
        } else {
            await tapCanvas(page, ...story);
            next = 'play 1';
        }
        if (await waitFor(() => moved() > was, 1500)) action = next;
    }
    actions.push(action);
    steps++;
    if (action === 'choose 0') afterChoice = 0;
    else if (afterChoice >= 0) afterChoice++;
    if (steps > 40) await fail('no choice within 40 story steps');
}
await until('the story does not come to rest', quiet, 10000);
await shot('chapter.png');

// The same steps headless: the scenes and the story went exactly as in the browser.
const replayDb = path.join(work, 'same.db');
const replayed = await run(options.game, ['--headless', '--content', options.content, '--save', replayDb,
    '--script', script('same', ['idle 10', 'wait 4']), '--transcript', '-']).catch((error) => fail(error.message));
const webStory = storyEvents(game.lines).join('\n');
const headlessStory = storyEvents(replayed.split('\n')).join('\n');
if (!webStory || webStory !== headlessStory) {
    await fail(`the browser's story went otherwise than the headless one:\n${webStory}\n--- headless:\n${headlessStory}`);
}

// ---- offline, a reload: the service worker's copy, the progress kept ----------------------------
await until('the progress was not written to the browser\'s storage', () => page.evaluate(() => {
    const s = Module.storygameStorage;
    return s.mounted && !s.running && s.synced > 0;
}), 10000);
await until('the service worker does not control the page', () => page.evaluate(() => !!navigator.serviceWorker.controller), 15000);
await page.setOfflineMode(true);
await page.reload();
await until('offline, the reload did not start the game', () => count('"ev":"scene","name":"Splash"') > 0, 20000);
// The stored save, as the game keeps it in the browser, read with SQLite beside the headless one.
const stored = await page.evaluate(() => ['progress.db', 'progress.db-wal'].map((name) => {
    try { return Array.from(FS.readFile('/persist/' + name)); } catch { return null; }
}));
if (!stored[0]) await fail('no save in the browser\'s storage after the reload');
fs.writeFileSync(path.join(work, 'kept.db'), Buffer.from(stored[0]));
if (stored[1]) fs.writeFileSync(path.join(work, 'kept.db-wal'), Buffer.from(stored[1]));
const query = (db, key) => execFileSync('sqlite3', [db, `select value from prefs where key = '${key}'`]).toString().trim();
const keys = (db) => execFileSync('sqlite3', [db, 'select key from prefs order by key']).toString().trim().split('\n');
const kept = path.join(work, 'kept.db');
if (execFileSync('sqlite3', [kept, 'pragma integrity_check']).toString().trim() !== 'ok') await fail('the kept save is damaged');
// Every key the headless run stored is kept, with the same value where it does not tell the time.
const compared = keys(replayDb).filter((key) => !/Date|Time/.test(key));
for (const key of compared) {
    const web = query(kept, key), headless = query(replayDb, key);
    if (web !== headless) await fail(`after the reload the save holds ${key} = '${web}', the headless run '${headless}'`);
}
if (query(kept, 'MainCharacterSkin') !== '2') await fail('the chosen look was not kept');

// ---- a community page in a new tab: focus lost, the sound held; back: focus gained -------------
actions.length = 0;
probeSave = kept;
await screenStep('@SplashScript.continueButton', 2.5, '"ev":"scene","name":"Start"');
await sleep(1500);
if (count('"ev":"dialog","name":"DailyRewardDialog","open":true') > 0) await fail('the day\'s reward was offered again after the reload');
// Through the shell's menu to the community page's first link; its page opens in a new tab.
for (const [target, wait] of [['Shell/Bar/Menu', 1.5], ['Shell/Screens/Menu/Community', 0.5]]) {
    await tapCanvas(page, ...(await whereIs(target, `wait ${wait}`)));
    actions.push(`wait ${wait}`, `tap ${target}`);
    await sleep(500);
}
const link = await whereIs('Shell/Screens/Community/Link0/#0', 'wait 0.5');
const opened = chromium.browser.waitForTarget((t) => t.type() === 'page' && t.url().includes('/community/'), {timeout: 5000});
await tapCanvas(page, ...link);
const tab = await opened.then((target) => target.page()).catch(() => null);
if (!tab) await fail('the community link did not open its page in a new tab');
await tab.bringToFront();
await until('a hidden page did not lose the focus', () => game.log.some((l) => l.includes('page: hidden (focus lost)')), 5000);
await until('the sound played on in a hidden page', async () => (await audioState()) === 'suspended', 3000);
await tab.close();
await page.bringToFront();
await until('the page shown again did not gain the focus (no community reward)',
    () => count('"ev":"dialog","name":"RewardDialogCommunity","open":true') > 0, 5000);
await until('the sound did not come back with the page', async () => (await audioState()) === 'running', 3000);
await shot('community_reward.png');

// ---- a damaged save is moved aside at the next start ------------------------------------------------
await page.setOfflineMode(false);
await page.evaluate(() => new Promise((resolve) => {
    FS.writeFile('/persist/progress.db', 'this is not a database, it was damaged'.repeat(200));
    try { FS.unlink('/persist/progress.db-wal'); } catch {}
    FS.syncfs(false, resolve);
}));
await page.reload();
await until('the game did not start on a damaged save', () => count('"ev":"scene","name":"Splash"') > 0, 20000);
const files = await page.evaluate(() => FS.readdir('/persist'));
if (!files.some((f) => f.startsWith('progress.db.corrupt-'))) await fail(`the damaged save was not moved aside (${files.join(' ')})`);
if (!game.log.some((l) => l.includes('cannot be used') && l.includes('moved to'))) await fail('no message about the damaged save');
if (game.errors.length) await fail('the page had errors');

console.log(`web test: ${phoneSummary()}`);
await finish();

function phoneSummary() {
    return `splash, the day's reward, chapter 0 and ${steps} story steps past its first choice by touch, as headless; ` +
        `the sound started at the first touch; offline reload from the service worker with the save kept ` +
        `(${compared.length} values as headless); ` +
        'focus lost and gained with a community tab (reward offered, sound held meanwhile); a damaged save moved aside';
}
