// One Monaco text model per open document, kept in step with the document store: edits in
// the editor flow into the store, text that changes in the store (reload, reopen) flows
// into the model as one undoable edit.
import { editorLanguageFor, modelAddress, type Document } from './document-model';
import { setDocumentContent } from './document-actions';
import { takeRename } from './document-store';
import { availableLanguage, monaco } from './monaco-setup';

interface Entry {
  model: monaco.editor.ITextModel;
  // The text the store and the model last agreed on.
  synced: string;
  listener: monaco.IDisposable;
  viewState: monaco.editor.ICodeEditorViewState | null;
}

const entries = new Map<string, Entry>();
let placeholder: monaco.editor.ITextModel | null = null;

export function placeholderModel(): monaco.editor.ITextModel {
  if (!placeholder || placeholder.isDisposed()) {
    placeholder = monaco.editor.createModel('', 'plaintext', monaco.Uri.parse('glimbystudio://source/empty-editor/No%20file%20open'));
  }
  return placeholder;
}

function createEntry(document: Document): Entry {
  const uri = monaco.Uri.parse(modelAddress(document));
  monaco.editor.getModel(uri)?.dispose();
  const model = monaco.editor.createModel(document.content, availableLanguage(editorLanguageFor(document.name)), uri);
  const entry: Entry = { model, synced: document.content, listener: { dispose() {} }, viewState: null };
  const id = document.id;
  entry.listener = model.onDidChangeContent(() => {
    const text = model.getValue();
    entry.synced = text;
    setDocumentContent(id, text);
  });
  return entry;
}

// Brings the models in line with the documents; returns nothing, the host asks by id.
export function syncModels(documents: readonly Document[]): void {
  const alive = new Set<string>();
  for (const document of documents) {
    alive.add(document.id);
    const entry = entries.get(document.id);
    if (!entry || entry.model.isDisposed()) {
      const fresh = createEntry(document);
      const fromId = takeRename(document.id);
      if (fromId !== undefined) fresh.viewState = entries.get(fromId)?.viewState ?? null;
      entries.set(document.id, fresh);
      continue;
    }
    if (document.content !== entry.synced) {
      entry.synced = document.content;
      const model = entry.model;
      model.pushStackElement();
      model.pushEditOperations([], [{ range: model.getFullModelRange(), text: document.content }], () => null);
      model.pushStackElement();
    }
  }
  for (const [id, entry] of entries) {
    if (alive.has(id)) continue;
    entry.listener.dispose();
    entry.model.dispose();
    entries.delete(id);
  }
}

export function modelFor(id: string): monaco.editor.ITextModel | null {
  return entries.get(id)?.model ?? null;
}

export function saveViewState(id: string, state: monaco.editor.ICodeEditorViewState | null): void {
  const entry = entries.get(id);
  if (entry) entry.viewState = state;
}

export function viewStateFor(id: string): monaco.editor.ICodeEditorViewState | null {
  return entries.get(id)?.viewState ?? null;
}
