// Drives the Printer Application's web page in headless Chromium through
// the DevTools protocol on a pipe (no packages needed):
//
//   node printer_page.js CHROMIUM PROFILE-DIR URL SCREENSHOT.png NAME=VALUE...
//
// opens URL (a printer's "Printing Defaults" page), saves a screenshot,
// sets each NAME (a select, or the radio button of that value) to VALUE,
// saves the form, and prints the page's field values after the save as
// "NAME=VALUE" lines. Exits non-zero, saying why, on any failure; gives up
// after 60 s.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');

const [chromium, profile, url, screenshot, ...settings] = process.argv.slice(2);
const flags = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  `--user-data-dir=${profile}`, '--remote-debugging-pipe', '--window-size=1000,1400',
];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const browser = spawn(chromium, [...flags, 'about:blank'],
                      { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let browserErrors = '';
browser.stderr.on('data', (d) => { browserErrors += d; });
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];

function fail(message) {
  console.error(`printer_page: ${message}`);
  if (browserErrors) console.error(browserErrors.split('\n').slice(-5).join('\n'));
  browser.kill('SIGKILL');
  process.exit(1);
}
setTimeout(() => fail('gave up after 60 s'), 60000).unref();
browser.on('exit', (code) => { if (!finished) fail(`chromium ended (${code})`); });
let finished = false;

let nextId = 1;
const waiting = new Map();
const listeners = [];
let buffer = Buffer.alloc(0);
fromBrowser.on('data', (chunk) => {
  buffer = Buffer.concat([buffer, chunk]);
  let end;
  while ((end = buffer.indexOf(0)) >= 0) {
    const message = JSON.parse(buffer.subarray(0, end).toString());
    buffer = buffer.subarray(end + 1);
    if (message.id && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    } else if (message.method) {
      for (const listener of [...listeners]) listener(message);
    }
  }
});

function send(method, params = {}, sessionId) {
  const id = nextId++;
  const message = { id, method, params };
  if (sessionId) message.sessionId = sessionId;
  toBrowser.write(JSON.stringify(message) + '\0');
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}

function event(method, sessionId) {
  return new Promise((resolve) => {
    const listener = (message) => {
      if (message.method === method && message.sessionId === sessionId) {
        listeners.splice(listeners.indexOf(listener), 1);
        resolve(message.params);
      }
    };
    listeners.push(listener);
  });
}

async function main() {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  const evaluate = async (expression) => {
    const { result, exceptionDetails } =
        await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(exceptionDetails.text);
    return result.value;
  };
  await page('Page.enable');
  await page('Runtime.enable');

  let loaded = event('Page.loadEventFired', sessionId);
  const navigation = await page('Page.navigate', { url });
  if (navigation.errorText) fail(`cannot open ${url}: ${navigation.errorText}`);
  await loaded;
  const title = await evaluate('document.title');
  if (!(await evaluate('!!document.querySelector("form#form")'))) {
    fail(`no settings form on "${title}"`);
  }
  const shot = await page('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(screenshot, Buffer.from(shot.data, 'base64'));

  for (const setting of settings) {
    const [name, value] = setting.split(/=(.*)/s);
    const done = await evaluate(`(() => {
      const form = document.querySelector('form#form');
      const radio = form.querySelector('input[type=radio][name=${JSON.stringify(name)}][value=${JSON.stringify(value)}]');
      if (radio) { radio.click(); return radio.checked; }
      const field = form.elements[${JSON.stringify(name)}];
      if (!field) return false;
      field.value = ${JSON.stringify(value)};
      return field.value === ${JSON.stringify(value)};
    })()`);
    if (!done) fail(`the form has no ${name} that takes ${value}`);
  }
  loaded = event('Page.loadEventFired', sessionId);
  await evaluate(`document.querySelector('form#form input[type=submit]').click()`);
  await loaded;

  // The page as the application shows it after the save.
  const values = await evaluate(`(() => {
    const form = document.querySelector('form#form');
    const lines = [];
    for (const field of form.elements) {
      if (!field.name || field.type === 'hidden' || field.type === 'submit') continue;
      if (field.type === 'radio' && !field.checked) continue;
      lines.push(field.name + '=' + field.value);
    }
    return lines.join('\\n');
  })()`);
  console.log(values);
  const banner = await evaluate(`(document.querySelector('.banner') || {}).textContent || ''`);
  if (banner) console.log(`banner=${banner.trim()}`);
  finished = true;
  browser.kill('SIGKILL');
}

main().catch((error) => fail(error.message));
