// Types of peepster.mjs, the Peepster training module in the browser.

/** Where the persistent settings (RotorAce's coins and upgrades, the Skyhop skin) are kept. */
export interface PeepsterSettingsStore {
    /** The text saved last, or null when there is none. */
    load(): string | null;
    /** Called after each frame that changed the settings, with the whole settings text. */
    save(text: string): void;
    /** Given loaded text that held no settings (the module starts empty and logs why). */
    keepAside?(text: string): void;
}

export interface PeepsterOptions {
    /** The canvas to draw into and to take pointer, touch and digit-key input from. */
    canvas?: HTMLCanvasElement | null;
    /** View size in pixels (the canvas's backing size). Default: the canvas's size, else 1280x720. */
    width?: number;
    height?: number;
    /** Seed of the module's random generator (an integer up to 2^53). Default 1. */
    seed?: number;
    /** Base URL of peepster.wasm and peepster.data. Default: the folder of peepster.mjs. */
    assetsUrl?: string | URL;
    /** Messages to the host: "剩余时间为0，游戏结束" when a training run ends. */
    onMessage?: (message: string) => void;
    /** The module's log lines (bad configuration values among them). */
    onLog?: (line: string) => void;
    /**
     * The settings' home: a localStorage key (default "peepster.settings"), null or false to keep
     * them for this page only, or a store of the host's own.
     */
    settings?: string | null | false | PeepsterSettingsStore;
    /** Sound through Web Audio, starting at the first tap, click or key. Default true. */
    audio?: boolean;
    /** True when the view fills the device screen (the floating tips rise less). Default false. */
    fullScreen?: boolean;
    /** False: no animation-frame loop; the host calls step() and render() itself. Default true. */
    autoStart?: boolean;
    /** False: no input listeners on the canvas (call pointerDown() and the rest). Default true. */
    input?: boolean;
}

/** The training report (the same JSON as peepster_report natively). */
export interface PeepsterReport {
    configuration: { received: string; inForce: Record<string, unknown> } | null;
    stimulus: {
        periodUnits?: number;
        arms?: number;
        temporalHz: number;
        aboveFlashGuideline: boolean;
    } | null;
    scene: string;
    configuredSeconds: number;
    trainedSeconds: number;
    ended: boolean;
    games: Array<{
        startedAt: number;
        endedAt: number | null;
        score: number;
        level?: number;
        outcome: 'died' | 'won' | 'refreshed' | 'training ended' | 'playing';
    }>;
}

export interface Peepster {
    readonly canvas: HTMLCanvasElement | null;
    readonly width: number;
    readonly height: number;
    readonly paused: boolean;
    /** A host call: `method` with the text `arg` (an object is sent as its JSON) on `object`. */
    send(object: string, method: string, arg?: string | object): boolean;
    /** send("GameRoot", "ReceiveGameConfigMessage", config): starts a training run. */
    configure(config: string | object): boolean;
    /** Pointer input in view pixels from the top-left corner (the canvas sends its own). */
    pointerDown(x: number, y: number): void;
    pointerUp(x: number, y: number): void;
    pointerMove(x: number, y: number): void;
    /** A digit key: 1 ends the run, 2 starts a sample run (debug keys). */
    keyDown(digit: number): void;
    /** The view's new size in pixels (the canvas's backing size follows). */
    resize(width: number, height: number, fullScreen?: boolean): void;
    report(): PeepsterReport | null;
    /** "Main", "Flapwing", "RotorAce", "Skyhop", "RasterPreview", or "" before the first frame. */
    activeScene(): string;
    /** The settings as the module wrote them last (JSON text), or null. */
    settings(): string | null;
    /** "running" once the browser lets the page play sound (after the first tap), "suspended"
     *  before, "off" without sound. */
    audioState(): 'running' | 'suspended' | 'closed' | 'off';
    /** Lets the game's autopilot play whatever scene is active. */
    setBot(on: boolean): void;
    /** One frame of `seconds` without drawing (for hosts that drive the clock themselves). */
    step(seconds: number): void;
    /** Draws the current frame to the canvas; returns its RGBA pixels (valid until the next call). */
    render(): Uint8ClampedArray | null;
    /** Stops advancing frames (a hidden page stops by itself) and goes on again. */
    pause(): void;
    resume(): void;
    /** Ends the module: the settings reach their store, the canvas' listeners go away. */
    destroy(): void;
}

/** Loads the module and starts its idle scene "Main". One module per page at a time. */
export function createPeepster(options?: PeepsterOptions): Promise<Peepster>;
