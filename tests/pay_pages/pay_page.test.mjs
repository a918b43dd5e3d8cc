// The payment page in Chromium, offline against the service started by pay_page_server:
// the methods list, the card form's checks, a declined card, a paid order and the message
// to the app (a navigation to the app's scheme, caught here as the request it makes).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import readline from 'node:readline';
import { chromium } from 'playwright-core';

const APP_SCHEME = 'bramblewatch:';
let server;
let lines;
let info;
let browser;

function nextLine() {
  return new Promise((resolve, reject) => {
    lines.once('line', resolve);
    server.once('exit', (code) => reject(new Error(`pay_page_server exited with ${code}`)));
  });
}

const toApp = (r) => r.url().startsWith(APP_SCHEME);

function orderOf(link) {
  return new URL(link).searchParams.get('order');
}

// A page whose messages to the app are collected instead of leaving the browser.
async function openPage(link) {
  const page = await browser.newPage();
  const messages = [];
  const serviceCalls = [];
  page.on('request', (r) => {
    const url = new URL(r.url());
    if (url.protocol === APP_SCHEME) messages.push({ path: url.host, args: Object.fromEntries(url.searchParams) });
    if (url.pathname.startsWith('/hpay/')) serviceCalls.push(url.pathname);
  });
  // Offline: nothing but the service on this machine is reached.
  await page.route(/^https?:\/\/(?!127\.0\.0\.1[:/])/, (route) => route.abort());
  await page.goto(link);
  await page.waitForSelector('#methods button');
  return { page, messages, serviceCalls };
}

before(async () => {
  server = spawn(process.env.PAY_PAGE_SERVER, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  lines = readline.createInterface({ input: server.stdout });
  info = JSON.parse(await nextLine());
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM, args });
});

after(async () => {
  if (browser) await browser.close();
  if (server && server.exitCode === null) server.kill();
});

test('the methods list shows the order and its payment methods', async () => {
  const { page } = await openPage(info.links[2]);
  assert.equal(await page.textContent('#summary'), '500 gold for $9.99');
  const names = await page.$$eval('#methods button', (bs) => bs.map((b) => b.textContent.trim()));
  assert.deepEqual(names, ['Bank card', 'Sandbox wallet']);
  await page.close();
});

test('a link with a wrong key is refused', async () => {
  const page = await browser.newPage();
  const link = new URL(info.links[2]);
  link.searchParams.set('ks', '0'.repeat(32));
  await page.goto(link.toString());
  await page.waitForFunction(() => document.getElementById('summary').textContent !== 'Loading…');
  assert.equal(await page.textContent('#summary'), 'This payment link is not valid.');
  await page.close();
});

test('the card form checks its fields before anything is sent', async () => {
  const { page, serviceCalls, messages } = await openPage(info.links[0]);
  await page.click('button[data-method=card]');
  await page.click('#pay');
  assert.equal(await page.textContent('#card-err'), 'Enter a valid card number.');
  assert.equal(await page.textContent('#expiry-err'), 'Enter a valid expiry date (MM/YY).');
  assert.equal(await page.textContent('#cvc-err'), 'Enter the 3 or 4 digit CVC.');
  const cases = [
    { card: '4242 4242 4242 4241', expiry: '12/39', cvc: '123', bad: 'card' },
    { card: '4242 4242 4242 4242', expiry: '13/39', cvc: '123', bad: 'expiry' },
    { card: '4242 4242 4242 4242', expiry: '01/20', cvc: '123', bad: 'expiry' },
    { card: '4242 4242 4242 4242', expiry: '12/39', cvc: '1a3', bad: 'cvc' },
  ];
  for (const c of cases) {
    await page.fill('#card', c.card);
    await page.fill('#expiry', c.expiry);
    await page.fill('#cvc', c.cvc);
    await page.click('#pay');
    for (const field of ['card', 'expiry', 'cvc']) {
      const text = await page.textContent(`#${field}-err`);
      assert.equal(text !== '', field === c.bad, `${JSON.stringify(c)}: ${field} "${text}"`);
    }
  }
  assert.deepEqual(serviceCalls, ['/hpay/sandbox/order']);
  assert.deepEqual(messages, []);
  await page.close();
});

test('a declined card is shown and tells the app nothing; the paying card confirms', async () => {
  const { page, messages } = await openPage(info.links[0]);
  await page.click('button[data-method=card]');
  await page.fill('#card', '4000 0000 0000 0002');
  await page.fill('#expiry', '12/39');
  await page.fill('#cvc', '123');
  await page.click('#pay');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'The card was declined.');
  assert.deepEqual(messages, []);

  await page.fill('#card', '4242 4242 4242 4242');
  const sent = page.waitForRequest(toApp);
  await page.click('#pay');
  await sent;
  assert.ok(await page.isVisible('#done-view'));
  assert.deepEqual(messages, [{ path: 'pay', args: { payEvent: 'pay_confirm', orderId: orderOf(info.links[0]) } }]);
  await page.close();
});

test('the sandbox wallet pays at once', async () => {
  const { page, messages } = await openPage(info.links[1]);
  const sent = page.waitForRequest(toApp);
  await page.click('button[data-method=sandbox_wallet]');
  await sent;
  assert.ok(await page.isVisible('#done-view'));
  assert.deepEqual(messages, [{ path: 'pay', args: { payEvent: 'pay_confirm', orderId: orderOf(info.links[1]) } }]);
  await page.close();
});

test('close asks the app to close the page', async () => {
  const { page, messages } = await openPage(info.links[2]);
  const sent = page.waitForRequest(toApp);
  await page.click('#close');
  await sent;
  assert.deepEqual(messages, [{ path: 'close', args: { payoutEvent: 'close_binding_page' } }]);
  await page.close();
});

test('the service lists exactly the paid orders as rewards', async () => {
  server.stdin.end();
  const rewards = JSON.parse(await nextLine()).rewards;
  assert.deepEqual([...rewards].sort(), [orderOf(info.links[0]), orderOf(info.links[1])].sort());
});
