// A small external store for React's useSyncExternalStore: one state value, replaced whole,
// with subscribers told after each change. Used by services that own a feature's state.
import { useSyncExternalStore } from 'react';

export interface Store<State> {
  get(): State;
  /** Replaces the state when the change gives a different value; listeners run once. */
  update(change: (current: State) => State): void;
  subscribe(listener: () => void): () => void;
  use(): State;
}

export function createStore<State>(initial: State): Store<State> {
  let state = initial;
  const listeners = new Set<() => void>();
  const get = () => state;
  const subscribe = (listener: () => void) => {
    listeners.add(listener);
    return () => {
      listeners.delete(listener);
    };
  };
  return {
    get,
    subscribe,
    update(change) {
      const next = change(state);
      if (Object.is(next, state)) return;
      state = next;
      for (const listener of [...listeners]) listener();
    },
    use: () => useSyncExternalStore(subscribe, get, get),
  };
}
