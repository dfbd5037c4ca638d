// The page's files: the designer's working directory is kept in the
// browser's storage (IndexedDB), read in before the program starts and
// written back whenever the program, an upload or a delete changes it. The
// controls under the canvas upload files into it, and download and delete
// its files.
(() => {
  const kWorkingDirectory = '/designs';
  const kLargestUpload = 16 * 1024 * 1024;  // the page keeps its files in memory

  const status = (text) => { document.getElementById('status').textContent = text; };

  // Write-backs never overlap: one asked for while another runs follows it.
  let writing = false, again = false;
  const writeBack = () => {
    listFiles();
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, (error) => {
      writing = false;
      if (error) status('The files could not be kept in the browser: ' + error);
      if (again) { again = false; writeBack(); return; }
      // How many write-backs have completed, for whoever waits on one.
      document.body.dataset.stored = String(Number(document.body.dataset.stored || 0) + 1);
    });
  };

  const ordinaryFiles = () =>
    FS.readdir(kWorkingDirectory)
      .filter((name) => !name.startsWith('.') && FS.isFile(FS.stat(kWorkingDirectory + '/' + name).mode))
      .sort((a, b) => a.localeCompare(b, undefined, { sensitivity: 'base' }));

  const download = (name) => {
    const bytes = FS.readFile(kWorkingDirectory + '/' + name);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  };

  // Deletes a file of the working directory once the user says so: what is
  // deleted cannot be brought back.
  const remove = (name) => {
    if (!confirm('Delete ' + name + ' from the working directory? It cannot be brought back.')) return;
    try {
      FS.unlink(kWorkingDirectory + '/' + name);
    } catch (error) {
      status('Not deleted: ' + name + ' (' + error + ')');
      return;
    }
    status('Deleted: ' + name);
    writeBack();
    document.getElementById('screen').focus();
  };

  const fileButton = (text, title, action) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text;
    button.title = title;
    button.addEventListener('click', action);
    return button;
  };

  // Each file: its name, which downloads it, and a delete beside it.
  function listFiles() {
    const list = document.getElementById('downloads');
    const names = ordinaryFiles();
    list.replaceChildren(...names.map((name) => {
      const entry = document.createElement('span');
      entry.className = 'file';
      const erase = fileButton('\u2715', 'Delete ' + name, () => remove(name));
      erase.className = 'delete';
      erase.setAttribute('aria-label', 'Delete ' + name);
      entry.append(fileButton(name, 'Download ' + name, () => download(name)), erase);
      return entry;
    }));
    if (names.length === 0) list.textContent = '(no files yet)';
  }

  // A name the designer's file fields take (base/dos_names.h): no folder, no
  // hidden file, no wildcard, no drive's colon, at most 255 bytes.
  const usableName = (name) => name.length > 0 && !name.startsWith('.') && !/[\/\\\x00-\x1f:*?]/.test(name) &&
                               new TextEncoder().encode(name).length <= 255;

  const upload = async (files) => {
    const taken = [];
    for (const file of files) {
      if (!usableName(file.name)) { status('Not uploaded: "' + file.name + '" is no usable file name.'); continue; }
      if (file.size > kLargestUpload) { status('Not uploaded: ' + file.name + ' is larger than 16 MiB.'); continue; }
      const path = kWorkingDirectory + '/' + file.name;
      if (FS.analyzePath(path).exists && !confirm('Replace ' + file.name + ' in the working directory?')) continue;
      FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      taken.push(file.name);
    }
    if (taken.length) {
      status('Uploaded: ' + taken.join(', '));
      writeBack();
    }
    document.getElementById('screen').focus();
  };

  Module.vitranoFilesChanged = writeBack;
  // Frames drawn so far, for whoever waits on the next one.
  Module.vitranoFrames = 0;
  Module.vitranoFrame = () => {
    if (++Module.vitranoFrames === 1) Module.vitranoFirstFrameMs = performance.now();
  };
  Module.vitranoEnded = status;

  // Leaving the page while the design has unsaved changes asks first.
  window.addEventListener('beforeunload', (e) => {
    if (!Module.vitranoUnsaved) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // Left all the same: the browser's storage of files is written in the
  // background and may not finish while the page goes, so the design's
  // rescue record is taken now and kept at once, in local storage. The next
  // start puts it into the working directory as the rescue file.
  const kRescueKey = 'vitrano.rescue';
  window.addEventListener('pagehide', () => {
    if (!Module.vitranoUnsaved || !Module._vitrano_rescue_record) return;
    const size = Module._vitrano_rescue_record();
    if (size <= 0) return;
    const at = Module._vitrano_rescue_bytes();
    let text = '';
    for (const byte of HEAPU8.subarray(at, at + size)) text += String.fromCharCode(byte);
    try {
      localStorage.setItem(kRescueKey, btoa(text));
    } catch (error) {
      console.error('The unsaved design could not be kept in the browser: ' + error);
    }
  });

  // A rescue record kept when the page was last left, as bytes (or null):
  // the designer puts it into the next free rescue file of the working
  // directory as it starts, by the rule it keeps for every rescue, and then
  // says that a file holds it.
  Module.vitranoEarlierRescue = () => {
    let kept = null;
    try { kept = localStorage.getItem(kRescueKey); } catch { return null; }
    if (!kept) return null;
    const text = atob(kept);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  };
  Module.vitranoEarlierRescueKept = () => {
    try { localStorage.removeItem(kRescueKey); } catch { /* kept: placed again next time */ }
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(kWorkingDirectory);
    FS.mount(IDBFS, {}, kWorkingDirectory);
    FS.chdir(kWorkingDirectory);
    addRunDependency('working directory');
    FS.syncfs(true, (error) => {
      if (error) status('The files kept in the browser could not be read: ' + error);
      listFiles();
      removeRunDependency('working directory');
    });

    const input = document.getElementById('upload');
    input.addEventListener('change', () => { upload([...input.files]).then(() => { input.value = ''; }); });
    const body = document.body;
    body.addEventListener('dragover', (e) => { e.preventDefault(); body.classList.add('dropping'); });
    body.addEventListener('dragleave', () => body.classList.remove('dropping'));
    body.addEventListener('drop', (e) => {
      e.preventDefault();
      body.classList.remove('dropping');
      upload([...e.dataTransfer.files]);
    });
  });
})();

// Drawing together: a page opened at `vitrano.html#join=ws://HOST:PORT/TOKEN`
// (with `&name=NAME` after it, or the name "guest") joins that host's
// drawing at start, as `vitrano --join` does.
(() => {
  const match = /^#join=([^&]+)(?:&name=(.*))?$/.exec(location.hash);
  if (!match) return;
  Module.arguments = ['--join', decodeURIComponent(match[1]), '--name', match[2] ? decodeURIComponent(match[2]) : 'guest'];
})();
