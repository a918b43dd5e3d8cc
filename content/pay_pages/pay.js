// The payment page: shows the order, the payment methods and the card form, pays through the
// service's sandbox and tells the app through its message scheme.
(function () {
  'use strict';
  var APP_SCHEME = 'bramblewatch://';
  var query = new URLSearchParams(window.location.search);
  var order = query.get('order') || '';
  var ks = query.get('ks') || '';
  var busy = false;

  function $(id) { return document.getElementById(id); }

  function post(path, record) {
    return fetch(path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ requestData: record })
    }).then(function (r) { return r.json(); });
  }

  function status(text, bad) {
    $('status').textContent = text;
    $('status').className = bad ? 'bad' : '';
  }

  function tellApp(path, args) {
    var q = new URLSearchParams(args).toString();
    window.location.href = APP_SCHEME + path + (q ? '?' + q : '');
  }

  function luhn(digits) {
    if (!/^[0-9]{12,19}$/.test(digits)) return false;
    var sum = 0;
    for (var i = 0; i < digits.length; i++) {
      var d = digits.charCodeAt(digits.length - 1 - i) - 48;
      if (i % 2 === 1) { d *= 2; if (d > 9) d -= 9; }
      sum += d;
    }
    return sum % 10 === 0;
  }

  function expiryOk(text) {
    var m = /^([0-9]{2})\/([0-9]{2})$/.exec(text);
    if (!m) return false;
    var month = Number(m[1]);
    var year = 2000 + Number(m[2]);
    if (month < 1 || month > 12) return false;
    var now = new Date();
    var y = now.getUTCFullYear();
    return year > y || (year === y && month >= now.getUTCMonth() + 1);
  }

  function check(id, ok, message) {
    $(id).classList.toggle('bad', !ok);
    $(id + '-err').textContent = ok ? '' : message;
    return ok;
  }

  function validate() {
    var card = $('card').value.replace(/[ -]/g, '');
    var a = check('card', luhn(card), 'Enter a valid card number.');
    var b = check('expiry', expiryOk($('expiry').value.trim()), 'Enter a valid expiry date (MM/YY).');
    var c = check('cvc', /^[0-9]{3,4}$/.test($('cvc').value.trim()), 'Enter the 3 or 4 digit CVC.');
    return a && b && c;
  }

  function paid() {
    $('methods-view').hidden = true;
    $('card-view').hidden = true;
    $('done-view').hidden = false;
    status('');
    tellApp('pay', { payEvent: 'pay_confirm', orderId: order });
  }

  function pay(record) {
    if (busy) return;
    busy = true;
    $('pay').disabled = true;
    status('Paying…');
    record.order = order;
    record.ks = ks;
    post('/hpay/sandbox/pay', record).then(function (r) {
      busy = false;
      $('pay').disabled = false;
      if (r.code === 200) { paid(); return; }
      status(r.message || 'The payment failed.', true);
    }).catch(function () {
      busy = false;
      $('pay').disabled = false;
      status('No connection to the payment service.', true);
    });
  }

  function chooseMethod(code) {
    if (code === 'card') {
      $('methods-view').hidden = true;
      $('card-view').hidden = false;
      $('card').focus();
    } else {
      pay({ method: code });
    }
  }

  function showMethods(methods) {
    var list = $('methods');
    list.textContent = '';
    methods.forEach(function (m) {
      var li = document.createElement('li');
      var b = document.createElement('button');
      b.type = 'button';
      b.dataset.method = m.code;
      var img = document.createElement('img');
      img.src = m.icon;
      img.alt = '';
      var name = document.createElement('span');
      name.textContent = m.name;
      b.appendChild(img);
      b.appendChild(name);
      b.addEventListener('click', function () { chooseMethod(m.code); });
      li.appendChild(b);
      list.appendChild(li);
    });
  }

  $('card-form').addEventListener('submit', function (e) {
    e.preventDefault();
    if (!validate()) { status('Please check the card details.', true); return; }
    pay({ method: 'card', card: $('card').value.replace(/[ -]/g, ''), expiry: $('expiry').value.trim(), cvc: $('cvc').value.trim() });
  });
  $('back').addEventListener('click', function () {
    $('card-view').hidden = true;
    $('methods-view').hidden = false;
    status('');
  });
  $('close').addEventListener('click', function () { tellApp('close', { payoutEvent: 'close_binding_page' }); });

  post('/hpay/sandbox/order', { order: order, ks: ks }).then(function (r) {
    if (r.code !== 200 || !r.data) {
      $('summary').textContent = 'This payment link is not valid.';
      $('methods-view').hidden = true;
      return;
    }
    var d = r.data;
    $('summary').textContent = d.gold + ' gold for $' + d.price;
    if (d.paid) { paid(); return; }
    showMethods(d.methods);
  }).catch(function () {
    $('summary').textContent = 'No connection to the payment service.';
  });
})();
