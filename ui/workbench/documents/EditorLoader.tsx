// The code editor comes in its own chunk, apart from the window's first one. Its fetch
// starts in the frame of the workbench's first paint, so it runs in parallel with the
// paint; a module preload in the page's head was tried and held back the page's load
// event. The host picks up the documents and any pending reveal when it mounts.
//
// The loaded host is put in place by a state change, not by a Suspense boundary: React
// holds back revealing a boundary's content until 300 ms after its fallback showed, which
// kept the editor from taking keys for that long after it had loaded.
import { useEffect, useState } from 'react';
import type { EditorHost as Host } from './EditorHost';

function withFirstPaint(): Promise<void> {
  return new Promise((done) => {
    // A frame callback runs just before the paint. The timer covers a view that is not
    // drawing frames (hidden at start).
    const fallback = setTimeout(done, 250);
    if (typeof requestAnimationFrame !== 'function') return;
    requestAnimationFrame(() => {
      clearTimeout(fallback);
      done();
    });
  });
}

let loading: Promise<typeof Host> | null = null;

function loadEditorHost(): Promise<typeof Host> {
  loading ??= withFirstPaint()
    .then(() => import('./EditorHost'))
    .then((module) => module.EditorHost);
  return loading;
}

// Takes the editor's place while its code loads.
function EditorPlaceholder({ hidden }: { hidden: boolean }) {
  return <div className="documents-editor documents-editor-loading" data-testid="code-editor-loading" aria-busy="true" hidden={hidden} />;
}

export function EditorLoader({ hidden }: { hidden: boolean }) {
  const [LoadedHost, setLoadedHost] = useState<typeof Host | null>(null);
  useEffect(() => {
    let current = true;
    loadEditorHost().then(
      (host) => current && setLoadedHost(() => host),
      (error) => console.error('The code editor failed to load', error),
    );
    return () => {
      current = false;
    };
  }, []);
  return LoadedHost ? <LoadedHost hidden={hidden} /> : <EditorPlaceholder hidden={hidden} />;
}
